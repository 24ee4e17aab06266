#pragma once
// One page of the exam sequence. A step owns one answer panel per eye it
// examines and a control bar with its distance range, distance and
// spectacle type. Entering the step, or one of its eyes, drives the device
// as the step's flags say: the display moves to the step's distance, the
// filter occludes the eye not tested, the current eye's panel shows its
// picture. The step walks its eyes in the configured eye order and tracks
// whether anything was entered (modified) and whether every panel has a
// complete result (done).
#include "framework/widgets/GlassesWidget.h"

#include "model/GlobalRanges.h"

#include <QIcon>
#include <QMap>
#include <QString>
#include <QWidget>

class ExamMainWindow;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPainter;
class QRect;
class QVBoxLayout;
class StructureElement;
class TestGUI;
class TeststepControl;

class TestStep : public QWidget {
    Q_OBJECT

public:
    // `first` is not used; the control bar gets the range and the two
    // enabled flags.
    TestStep(int first, int range, int distanceEnabled, int glassesEnabled);
    ~TestStep() override;

    virtual int printHeight(int height);
    virtual void print(QPainter* painter, const QRect& rect);
    virtual const QIcon& icon(bool done) = 0;
    virtual QString title() = 0;
    virtual QString name() = 0;
    virtual QString resultTitle() = 0;
    // A new TestStepData with the control bar's values and every panel's
    // answers; the caller owns it.
    virtual StructureElement* resultData();
    virtual int testType() = 0;
    virtual QWidget* widget();

    // Range, distance and spectacle type from a TestStepData; any other
    // element changes nothing.
    void loadStepData(StructureElement* element);
    // Registers the panel for the eye; a panel already registered for that
    // eye is taken off the screen and deleted.
    void addGUI(TestGUI* panel, int eye);
    void setMainWindow(ExamMainWindow* window);
    void addResultLabels(QBoxLayout* layout);
    void setCurrentEye(int eye);
    QString currentEyeName() const;
    // The result of the eye's panel; a null text and state 3 without one.
    QString resultText(int eye) const;
    int resultState(int eye) const;
    int glasses() const;
    double distance() const;
    void resetStep();
    virtual void setEyeInfoLabel(QLabel* label);

    TeststepControl* control;
    bool manualTest = false;
    bool panelMovesDisplay = false;
    bool visusButtons = false;
    bool contrastButtons = false;
    // The accommodation step's first enter is still to come.
    bool firstEntryPending = false;
    TestGUI* currentPanel = nullptr;
    bool modified = false;
    bool done = false;
    QMap<int, TestGUI*> panels;
    QVBoxLayout* stepLayout = nullptr;
    QGridLayout* stepGrid = nullptr;
    QGridLayout* panelGrid = nullptr;
    int currentEye = 3;
    int firstEye = 3;
    int eyeOrder = 0;
    bool keepOccluder = false;
    bool binocularFilter = false;
    QLabel* picCountLabel = nullptr;
    QLabel* eyeLabel = nullptr;
    ExamMainWindow* mainWindow = nullptr;

signals:
    void stateChanged();
    void changed();
    void clear();
    void glassesChanged(GlassesWidget::Glasses glasses);
    void openNotes();
    void goResults();
    void previousStep();
    void nextStep();

public slots:
    virtual void enter();
    virtual void setNextCurTestPic();
    virtual void setPrevCurTestPic();
    virtual void setTestVisusMinus();
    virtual void setTestVisusPlus();
    void updateVisusKontrastButton();
    bool existsBiggerVisus();
    bool existsSmallerVisus();
    bool existsBiggerKontrast();
    bool existsSmallerKontrast();
    virtual int getTestVisusCount();
    virtual int getCurntTestIdx();
    virtual QString getNextDPT();
    virtual QString getPrevDPT();
    virtual void setPicCountInfoLabel(QLabel* label);
    int getUseEye(bool& right, bool& left, bool& both);
    void rangePresetChanged(double distance, GlobalRanges::Range range);
    void glassesPresetChanged(GlassesWidget::Glasses glasses);
    void distanceChanged(double distance);
    bool nextEye();
    bool previousEye();
    int getEyeCount();

private slots:
    void eyeChanged();
    void setModified();
    void setUnmodified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updatePicCount();
    // Whether the eye at `position` of the eye order has a panel.
    bool hasPanelAt(int position) const;
    bool moveToPosition(int from, int step);
};
