/*
 * Wraps the uic-generated form in a dialog for tests and the viewer: the constructor builds the
 * widgets, and a slot invoked by a button or by a direct call appends its own signature to one
 * shared list. Nothing else happens in a slot, so the list is the whole observable effect of a
 * click.
 */
#pragma once

// A stand-in for the main window: a dialog that declares the slots the form
// connects its buttons to, and records each call.
#include <QDialog>
#include <QStringList>

#include "ui_ZentraLocalGui.h"

class MainFormWindow : public QDialog {
    Q_OBJECT
public:
    // The widgets become children of this dialog, which deletes them with itself.
    MainFormWindow() { ui.setupUi(this); }

    Ui::ZentraLocalGuiClass ui;
    // Grows in call order and keeps repeats; no slot clears it, so a test comparing it sees
    // everything since construction.
    QStringList calls;

public slots:
    void ShowPreviewTest() { calls << QStringLiteral("ShowPreviewTest()"); }
    void ShowNextTest() { calls << QStringLiteral("ShowNextTest()"); }
    void setTestVisusMinus() { calls << QStringLiteral("setTestVisusMinus()"); }
    void setTestVisusPlus() { calls << QStringLiteral("setTestVisusPlus()"); }
    void setPrevTestPic() { calls << QStringLiteral("setPrevTestPic()"); }
    void setNextTestPic() { calls << QStringLiteral("setNextTestPic()"); }
    void setEyeModeLeftBt() { calls << QStringLiteral("setEyeModeLeftBt()"); }
    void setEyeModeMiddleBt() { calls << QStringLiteral("setEyeModeMiddleBt()"); }
    void setEyeModeRightBt() { calls << QStringLiteral("setEyeModeRightBt()"); }
    void hideTestGUI() { calls << QStringLiteral("hideTestGUI()"); }
    void setSettingStep() { calls << QStringLiteral("setSettingStep()"); }
    void setResultsStep() { calls << QStringLiteral("setResultsStep()"); }
    void slotClearCurrentStep() { calls << QStringLiteral("slotClearCurrentStep()"); }
    void slotClearAllSteps() { calls << QStringLiteral("slotClearAllSteps()"); }
    void printExamResult() { calls << QStringLiteral("printExamResult()"); }
    void slotDptMinus() { calls << QStringLiteral("slotDptMinus()"); }
    void slotDptPlus() { calls << QStringLiteral("slotDptPlus()"); }
};
