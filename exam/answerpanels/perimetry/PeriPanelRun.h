#pragma once
// What the three visual-field panels do alike: the chart with its LED
// model, the two answer buttons below it, the run from "Start" to its end,
// the grading and the stored answers. The panel base (peri::Panel) holds
// one, hands it the texts of the panel class (translated in that class's
// own context) and forwards its slots.
#include "answerpanels/perimetry/PeriLedModel.h"

#include "framework/steps/TestGUI.h"

#include <QObject>
#include <QPushButton>
#include <QString>

class PeriLedConfigData;
class QHideEvent;
class QVBoxLayout;
class QWidget;

namespace peri {

// The panel's texts, in its own translation context.
struct PanelTexts {
    QString start;
    QString seen;
    QString notSeen;
    QString finished;
    QString passed;
    QString failed;
    QString incomplete;
};

class PanelRun {
public:
    // `chart` goes into the panel's layout; `buttons` are its 28 LED
    // buttons. The layout goes to the panel with attach().
    PanelRun(TestGUI& panel, Field field, QWidget* chart, const PeriLedModel::ChartButtons& buttons, PanelTexts texts);
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;

    QVBoxLayout* layout() const { return mainLayout; }
    QPushButton* firstButton() const { return okButton; }
    QPushButton* secondButton() const { return failButton; }
    PeriLedModel& model() { return leds; }
    const PeriLedModel& model() const { return leds; }
    bool running() const { return running_; }

    // "Start" lights the first LED; "erkannt" records the lit LED as seen.
    // Then the next LED, or the end of the run.
    void firstAnswer();
    // "nicht erkannt": the lit LED as not seen, then the next LED.
    void secondAnswer();
    // Hands the answer buttons to the panel's slots and the layout to the
    // panel; the slots stay the panel's own, in its meta-object.
    template <class Panel>
    void attach(Panel& owner) {
        QObject::connect(okButton, &QPushButton::clicked, &owner, &Panel::slotOkButton);
        QObject::connect(failButton, &QPushButton::clicked, &owner, &Panel::slotFailButton);
        handLayoutToPanel();
    }

    // 0 every LED seen, 1 the run ended with one not seen, 2 otherwise.
    int grade() const;
    // The grade as the panel's result text and state.
    void showGrade();
    // Back to the cleared state: LEDs untested (a lit one switched off),
    // "Start" enabled, the second button hidden.
    void clear();
    // The panel is shown: the chart's colours again, and the lit LED again
    // if leaving the step switched it off.
    void entered();
    // The panel is no longer on screen: the device's LED goes off.
    void left();
    // The device's LEDs are all off after a controller restart: the lit
    // LED counts as switched off, so that entered() lights it again.
    void forgetDeviceState();
    // A hide the program made (not the window system's) is a leave.
    void hidden(const QHideEvent& event);
    // The answers into `element`: the eye, the lit LED (Ok) and LED1 to
    // LED28.
    void store(PeriLedConfigData& element, int eye) const;

private:
    void advance();
    void handLayoutToPanel();

    TestGUI& panel;
    PanelTexts texts;
    PeriLedModel leds;
    QVBoxLayout* mainLayout;
    QPushButton* okButton;
    QPushButton* failButton;
    bool running_ = false;
};

}  // namespace peri
