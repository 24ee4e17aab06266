#pragma once
// The glare recovery panel of one eye. The operator types the age and
// presses Start; the panel then runs the measurement on its one-second
// clock: eleven seconds of glare with a countdown on the button (the dot
// picture goes to the device one second before the ring goes off), then a
// seconds count until the operator presses Stop. The count is graded
// against a limit that grows with the age. After a six-second pause a
// second measurement with seven dots may replace the first.
#include "answerpanels/recovery/RecoveryTicker.h"

#include "framework/steps/TestGUI.h"

#include <QString>

#include <memory>

class QFrame;
class QHideEvent;
class QLabel;
class QPushButton;
class RecoveryAgeWidget;
class RecoveryConfigData;
class RecoveryWidget;

class RecoveryTestGUI : public TestGUI {
    Q_OBJECT

public:
    // Glare seconds counted down on the button before the ring goes off.
    static constexpr int GlareCountdown = 10;
    // Ticks after the first Stop before a second measurement is offered.
    static constexpr int PauseTicks = 6;

    // The age limits of the recovery time, in seconds.
    static int limitForAge(int age);

    explicit RecoveryTestGUI(RecoveryConfigData* element, RecoveryTickerFactory tickers = {});

    void setAge(int years) { age = years; }
    StructureElement* resultData(int eye) override;

    // The measurement stops driving the device: its clock stops, a ring it
    // switched on goes off, and an open measurement is given up (the
    // keypad with "Start" again); a pause ends at once with the restart
    // offered. A recorded time stays.
    void leave();

    // This panel switched the ring on and has not switched it off since: a
    // clear during the glare leaves it so (it sends nothing), and the
    // step's next enter must then switch the ring off whatever the link
    // remembers.
    bool ringLeftOn = false;
    bool running = false;
    bool measuring = false;
    bool pausing = false;
    int counter = 0;
    int recoveryTime = 0;
    int variant = 0;
    int age = 0;

    RecoveryAgeWidget* ageWidget;
    RecoveryWidget* pictureWidget;
    QFrame* leftFrame;
    QFrame* rightFrame;
    QLabel* instructionLabel;
    QPushButton* testButton;
    std::unique_ptr<RecoveryTicker> timer;

public slots:
    void slotTest();
    void updateTime();
    void clear() override;
    void enter() override;

protected slots:
    void updateResult() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void createGui();
    void showKeypad();
    void showPictureDisplay();
    void showFinished(int seconds);
    // The ring is on from Start until the tick that ends the glare.
    bool glareOn() const { return running && !measuring; }
};
