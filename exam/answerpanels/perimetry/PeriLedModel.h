#pragma once
// The 28 visual-field LEDs as one panel sees them: a record per LED (its
// answer and its button on the chart), which LEDs the panel tests, the
// random choice of the next one and the SWITCH_LEDS payload. The three
// visual-field panels share it; they differ only in their LED set.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPalette>

#include <array>
#include <functional>

class QRadioButton;
class RandomSource;

namespace peri {

constexpr int LedCount = 28;

// Which eye a panel tests, and so which LEDs it lights.
enum class Field { LeftEye, RightEye, BothEyes };

// How a LED is shown on a panel: tested by it, or one of the two fixed
// shades of the LEDs outside its set.
enum class Shade { InSet, Transparent, Grey };

Shade shadeOf(Field field, int led);
// The number n of the chart button `rbLed_n` over LED `led`; 0 when `led`
// is no LED.
int chartButtonOf(int led);
// The SWITCH_LEDS payload that lights `led` alone; four zero bytes for
// -1 (or any other number that is no LED), which switch every LED off.
QByteArray ledMask(int led);

QColor recognisedColour();
QColor notRecognisedColour();
QColor transparentShade();
QColor greyShade();

}  // namespace peri

// One LED of a panel.
struct PeriLed {
    int index = 0;
    bool seen = false;
    // Needs no further answer: answered, or not in the panel's set.
    bool tested = false;
    // Scratch mark of one pick.
    bool tried = false;
    QRadioButton* button = nullptr;
    QPalette palette;
};

// The records of one panel and its run: which LED is lit now and whether
// the run has ended. The device is reached through `switchLeds`, handed
// the 4-byte payload; the random numbers come from `random`.
class PeriLedModel {
public:
    using LedSwitch = std::function<void(const QByteArray& payload)>;
    // The chart's buttons, rbLed_1 first.
    using ChartButtons = std::array<QRadioButton*, peri::LedCount>;

    PeriLedModel(peri::Field field, RandomSource& random, LedSwitch switchLeds);

    peri::Field field() const { return field_; }
    const PeriLed& led(int index) const { return leds_[index]; }
    int current() const { return current_; }
    bool finished() const { return finished_; }
    // A LED was lit on the device and not switched off since.
    bool lit() const { return lit_; }

    // Binds each record to its chart button with the palette of rbLed_1;
    // no LED current, the buttons unchecked and not checkable. On a
    // single-eye panel every LED counts as seen until the panel's clearing
    // releases its own set (resetLeds).
    void buildLedList(const ChartButtons& buttons);
    void setLedsCheckable(bool checkable);
    void applyLedPalettes();
    // The panel's own set back to untested in `panelPalette`, the others in
    // their shades; no LED current, not finished. A LED still lit on the
    // device is switched off.
    void resetLeds(const QPalette& panelPalette);
    // Gives the current LED the colour.
    void paintLed(const QColor& colour);
    // The answer for the current LED: tested, seen or not, coloured.
    void answerCurrent(bool seen);
    // A random untested LED, or -1 when every LED has been tried.
    int pickNextLed();
    // The payload that lights the current LED (zeros when none is).
    QByteArray ledMask() const { return peri::ledMask(current_); }
    // Ends the current LED and lights the next; true when one is lit, false
    // when the run has ended (all LEDs switched off).
    bool nextLed();
    // Switches the device's LEDs off when one is lit; the run keeps its
    // current LED, so relight() can show it again.
    void switchOff();
    // Lights the current LED again after switchOff().
    void relight();
    // The device switched its LEDs off by itself (a restart): nothing is
    // lit any more, and relight() lights the current LED again.
    void forgetLit() { lit_ = false; }

    // The LED whose chart button is checked, -1 when none.
    int checkedLed() const;
    // LED1 to LED28 as stored: 1 seen, 0 tested and not seen, -1 untested.
    QList<int> ledStates() const;
    bool allSeen() const;

private:
    int nextUntried();
    void send(const QByteArray& payload);

    peri::Field field_;
    RandomSource& random_;
    LedSwitch switchLeds_;
    std::array<PeriLed, peri::LedCount> leds_;
    int current_ = -1;
    bool finished_ = false;
    bool lit_ = false;
};
