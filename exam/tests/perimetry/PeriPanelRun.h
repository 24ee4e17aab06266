#pragma once
// What the three visual-field panels do alike: the chart with its LED
// model, the two answer buttons below it, the run from "Start" to its end,
// the grading and the stored answers. Each panel class holds one, hands it
// its texts (translated in the panel's own context) and forwards its slots.
#include "PeriLedModel.h"

#include <QString>

class PeriLedConfigData;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TestGUI;

namespace peri {

// The panel's texts, in its own translation context.
struct PanelTexts {
    QString start;
    QString seen;
    QString notSeen;
    QString finished;
};

class PanelRun {
public:
    // `chart` goes into the panel's layout; `buttons` are its 28 LED
    // buttons. The layout is not yet handed to the panel (layout()).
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
    // 0 every LED seen, 1 the run ended with one not seen, 2 otherwise.
    int grade() const;
    // Back to the cleared state: LEDs untested (a lit one switched off),
    // "Start" enabled, the second button hidden.
    void clear();
    // The panel is shown: the chart's colours again, and the lit LED again
    // if leaving the step switched it off.
    void entered();
    // The panel is no longer on screen: the device's LED goes off.
    void left();
    // The answers into `element`: the eye, the lit LED (Ok) and LED1 to
    // LED28.
    void store(PeriLedConfigData& element, int eye) const;

private:
    void advance();

    TestGUI& panel;
    PanelTexts texts;
    PeriLedModel leds;
    QVBoxLayout* mainLayout;
    QPushButton* okButton;
    QPushButton* failButton;
    bool running_ = false;
};

}  // namespace peri
