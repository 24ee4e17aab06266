#pragma once
// The exam program's main window: the shown step of the sequence in its
// test area, the step's information panel, the eye buttons, the step and
// picture navigation, the clock and the link's status lamp. It loads the
// template into its steps, walks them with the operator, fills the summary
// table, prints the report and hands the panel back to Mirelta_Main.
//
// Split over ZentraLocal.cpp (construction, start-up, closing),
// ZentraLocalLoading.cpp (opening and loading the template),
// ZentraLocalNavigation.cpp (steps, eyes, clearing) and
// ZentraLocalControls.cpp (summary table, control groups, printing).
#include "shell/StepTypes.h"
#include "ui_ZentraLocalGui.h"

#include "framework/steps/DioptreButtons.h"
#include "framework/steps/ExamMainWindow.h"

#include "devicelink/link/LinkSettings.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class ImageCache;
class SymbolButtonPool;
class QDateTime;
class LoadGui;
class LoadGuiSmall;
class LogWindow;
class QTextDocument;
class QTimer;
class ReportPrinter;
class SequenceData;
class SequenceResultWidget;
class SequenceSettingsWidget;
class SiblingWindow;
class StructureElement;
class TestStep;
class ZentraCom;

// Where and how the window's device link connects. The defaults are the
// device's; tests give other ports, and may leave the thread unstarted so
// that the link's queue shows what was sent.
struct LinkSetup {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 3490;
    LinkEndpoints endpoints;
    LinkTiming timing;
    bool startThread = true;
    // Rounds of 100 ms that loading waits for the link to connect.
    int connectWaitRounds = 20;
};

class ZentraLocal : public QDialog, public ExamMainWindow, public DioptreButtons {
    Q_OBJECT

public:
    explicit ZentraLocal(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZentraLocal() override;

    // Seams, set before init() (the link) or before use; the window does
    // not own them.
    void setLinkSetup(const LinkSetup& setup) { linkSetup = setup; }
    void setSiblingWindow(SiblingWindow* sibling) { siblingWindow = sibling; }
    void setReportPrinter(ReportPrinter* printer) { reportPrinter = printer; }

    // Image cache and device link; the splash's progress goes 4 to 15.
    void init();
    void reconnect();
    // Opens the template at `path`; false when the program is to end.
    bool openExam(const QString& path);
    bool loadStructure(SequenceData* root);
    void addStepGui(TestStep* step);
    // Asks the link thread to end and waits until it has.
    void stopLink();

    // ExamMainWindow
    void setVisusMinusVisible(bool visible) override;
    void setVisusPlusVisible(bool visible) override;
    DioptreButtons* dioptreButtons() override { return this; }
    // DioptreButtons
    void updateDptButtons() override;

    // The clock's text: "hh:mm  dd.MM.yyyy".
    static QString clockText(const QDateTime& time);

    void updateEyeButtons();
    void showUsedEyeButtons();
    void setStepControlsVisible(bool visible);
    void showVisusGroup();
    void showVisusGroupLanguageIcons();
    void hideVisusGroup();
    void showPicCount();
    void hidePicCount();
    void showDptGroup();

    Ui::ZentraLocalGuiClass ui;
    LoadGui* splash = nullptr;
    QString examPath;
    std::unique_ptr<LoadGuiSmall> waitDialog;
    QTimer* refreshTimer = nullptr;
    std::unique_ptr<QTextDocument> notesDocument;
    SequenceSettingsWidget* settingsStep = nullptr;
    SequenceResultWidget* resultsStep = nullptr;
    QList<TestStep*> steps;
    int currentIndex = 0;
    int previousIndex = 1;
    TestStep* currentStep = nullptr;
    bool rightEyeActive = false;
    bool bothEyesActive = false;
    bool leftEyeActive = false;
    QString visusPlusIconPath;
    QString visusMinusIconPath;
    // The places the form gives the frames that the results page and the
    // hyperopia step move: a page left is laid out as at the start.
    struct FormPlaces {
        QRect testFrame;
        QRect nextPrevious;
        QRect visusMinus;
        QRect visusPlus;
        QSize previewIcon;
    } formPlaces;
    // No log window is attached in this program; log lines are dropped.
    LogWindow* logWindow = nullptr;
    // The device link this window made (also the program-wide pointer).
    class ZentraCom* link = nullptr;

public slots:
    void closeApp() override;
    void hideTestGUI();
    void ShowNextTest();
    void ShowPreviewTest();
    void setSettingStep();
    void setResultsStep();
    void printExamResult();
    void showDistanceGUI();
    void slotAddLogEntry(QString entry);
    void slotClearCurrentStep();
    void slotClearAllSteps();
    void updateResultWidget();
    void openTest();
    void setCurrentTest();
    void setEyeModeLeftBt();
    void setEyeModeMiddleBt();
    void setEyeModeRightBt();
    void setNextTestPic();
    void setPrevTestPic();
    void setTestVisusMinus();
    void setTestVisusPlus();
    void slotDptPlus();
    void slotDptMinus();
    void showHideTestPicCount();
    // After the link came back from a failure: the current step is entered
    // again for the current eye, so that the (maybe restarted) controller
    // gets its occluder, display position, glare ring, picture and LED.
    void sendCurrentStateAgain();

protected slots:
    void refreshTime();
    void setCurentTestTab(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setSplashProgress(int value);
    void placeEyeButtons(int eyeOrder);
    void wireStep(TestStep* step, AfterWiring after, ControlGroups groups);
    void putSelectorsIntoInfoPanel(TestStep* step);
    // Empties the texts a step shows in the information panel.
    void clearStepTexts();
    void leaveCurrentStep();
    void undoLayoutOf(TestStep* previous);
    void carryOverFrom(TestStep* previous);
    void showControlGroups();
    void showResultsLayout();
    // The picture buttons and the counter: shown while the current panel's
    // page is a group of more than one picture, hidden otherwise.
    void showPicturesByCount();
    // For a step whose chart pages may hold groups (the visus and dioptre
    // kinds), showPicturesByCount after its entry and every change of page
    // (visus buttons, eyes, a cleared step); other kinds keep theirs.
    void followPictureCount();
    // What follows the step's page and eye once it changed (next or
    // previous eye, an eye button, a cleared or re-sent step): the eye
    // buttons, a hyperopia step's dioptre buttons and the picture buttons.
    void updatePageControls();
    void setVisusByCount(bool languageIcons);
    void pressEyeButton(int eye, bool& activeFlag, QPushButton* button);
    void enterWithoutMoves();

    LinkSetup linkSetup;
    SiblingWindow* siblingWindow = nullptr;
    ReportPrinter* reportPrinter = nullptr;
    std::unique_ptr<ImageCache> ownCache;
    std::unique_ptr<SymbolButtonPool> ownButtons;
    // The open template's element tree, alive for the whole run.
    std::unique_ptr<StructureElement> examTree;
    // The control groups of every step built from the template.
    QHash<TestStep*, ControlGroups> stepGroups;
    bool closing = false;
    // When the splash's bar last drew itself.
    QElapsedTimer splashDrawn;
};
