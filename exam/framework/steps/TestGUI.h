#pragma once
// The answer panel of one test for one eye. It shows the test's controls,
// puts its picture on the inner display when it becomes current, grades
// what the operator enters into a result state with a text, and tells its
// step when something was entered (valueEntered). The bases of the
// operations that only some tests support do nothing.
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

class ExamMainWindow;
class QGridLayout;
class QLabel;
class QLayout;
class StructureElement;

class TestGUI : public QWidget {
    Q_OBJECT

public:
    enum State { Passed = 0, Failed = 1, Incomplete = 2 };

    TestGUI();
    // The result label goes with the panel, also when it was moved into
    // the main window's result area.
    ~TestGUI() override;

    // A new element of the test's configuration class with the answers for
    // `eye`, or null; the caller owns it.
    virtual StructureElement* resultData(int eye) = 0;
    virtual void refreshSymbols();

    // The test's own layout, once, from the panel's constructor.
    void setTestLayout(QLayout* layout);
    // Text and state of the result; emits nothing.
    void setResult(const QString& text, int state);
    QString resultText() const;
    int resultState() const { return state; }

    int pictureCount = 0;
    // Counted from 1.
    int currentPicture = 0;
    // The panel is its step's current one.
    bool active = false;
    ExamMainWindow* mainWindow = nullptr;
    QPointer<QLabel> resultLabel;
    int eye = 3;

signals:
    void valueEntered();

public slots:
    // Shows the panel's current picture on the device and prepares the panel.
    virtual void enter() = 0;
    virtual void nextSubPic();
    virtual void prevSubPic();
    virtual void setTestVisusMinus();
    virtual void setTestVisusPlus();
    virtual bool existsBiggerVisus();
    virtual bool existsSmallerVisus();
    virtual bool existsBiggerKontrast();
    virtual bool existsSmallerKontrast();
    virtual int getTestVisusCount();
    virtual int getCurntTestIdx();
    virtual QString getNextDPT();
    virtual QString getPrevDPT();
    // Back to "unvollständig", state 2; the panels reset their controls
    // first. Emits nothing.
    virtual void clear();
    // The controller was restarted and knows nothing of what the panel sent
    // it: a panel that sends a state only when it changes forgets what it
    // sent, so that its next enter() sends it again. The base remembers
    // nothing.
    virtual void forgetDeviceState() {}

protected slots:
    // The panels grade here; the base only reports the entry.
    virtual void updateResult();

protected:
    QGridLayout* panelLayout;
    QGridLayout* testArea;
    QLayout* testLayout = nullptr;
    int state = Incomplete;
};

// A tab widget used as a stack of pages: tab bar hidden, document mode, no
// margins.
class myTabWidgt : public QTabWidget {
    Q_OBJECT

public:
    myTabWidgt();
};
