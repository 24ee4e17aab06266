#include "answerpanels/perimetry/PeriLedModel.h"

#include <platform/RandomSource.h>

#include <QRadioButton>

namespace peri {

namespace {

// Chart button number of each LED, by LED number.
constexpr std::array<int, LedCount> kChartButton = {
    18, 6, 5, 1, 2, 3, 4, 23, 7, 8, 9, 10, 19, 17, 24, 25, 13, 21, 12, 11, 22, 20, 27, 26, 14, 15, 16, 28,
};

bool isLed(int led) { return led >= 0 && led < LedCount; }

}  // namespace

Shade shadeOf(Field field, int led) {
    if (!isLed(led) || field == Field::BothEyes) return Shade::InSet;
    switch (field) {
    case Field::LeftEye:
        if (led <= 7 || (led >= 12 && led <= 14)) return Shade::InSet;
        if (led == 15 || led == 17 || (led >= 20 && led <= 23)) return Shade::Transparent;
        return Shade::Grey;
    case Field::RightEye:
        if ((led >= 16 && led <= 22) || led >= 24) return Shade::InSet;
        if (led == 0 || (led >= 12 && led <= 15) || led == 23) return Shade::Transparent;
        return Shade::Grey;
    case Field::BothEyes: break;
    }
    return Shade::InSet;
}

int chartButtonOf(int led) { return isLed(led) ? kChartButton[led] : 0; }

QByteArray ledMask(int led) {
    QByteArray mask(4, '\0');
    if (isLed(led)) mask[led / 8] = static_cast<char>(1 << (led % 8));
    return mask;
}

QColor recognisedColour() { return QColor(0, 215, 0, 255); }
QColor notRecognisedColour() { return QColor(243, 5, 5, 255); }
QColor transparentShade() { return QColor(180, 181, 175, 0); }
QColor greyShade() { return QColor(100, 100, 100, 255); }

}  // namespace peri

namespace {

void colourButton(PeriLed& led, const QColor& colour) {
    QPalette palette = led.button->palette();
    palette.setBrush(QPalette::Active, QPalette::Light, QBrush(colour, Qt::SolidPattern));
    led.button->setPalette(palette);
    led.palette = palette;
}

}  // namespace

PeriLedModel::PeriLedModel(peri::Field field, RandomSource& random, LedSwitch switchLeds)
    : field_(field), random_(random), switchLeds_(std::move(switchLeds)) {}

void PeriLedModel::buildLedList(const ChartButtons& buttons) {
    const QPalette defaultPalette = buttons[0]->palette();
    const bool singleEye = field_ != peri::Field::BothEyes;
    for (int i = 0; i < peri::LedCount; ++i) {
        PeriLed& led = leds_[i];
        led = PeriLed();
        led.index = i;
        led.button = buttons[peri::chartButtonOf(i) - 1];
        led.palette = defaultPalette;
        led.button->setChecked(false);
        led.seen = singleEye;
        led.tested = singleEye;
    }
    current_ = -1;
    setLedsCheckable(false);
}

void PeriLedModel::setLedsCheckable(bool checkable) {
    for (PeriLed& led : leds_) led.button->setCheckable(checkable);
}

void PeriLedModel::applyLedPalettes() {
    for (PeriLed& led : leds_) led.button->setPalette(led.palette);
}

void PeriLedModel::resetLeds(const QPalette& panelPalette) {
    switchOff();
    setLedsCheckable(true);
    for (PeriLed& led : leds_) {
        switch (peri::shadeOf(field_, led.index)) {
        case peri::Shade::InSet:
            led.seen = false;
            led.tested = false;
            led.button->setChecked(false);
            led.button->setPalette(panelPalette);
            led.palette = panelPalette;
            break;
        case peri::Shade::Transparent: colourButton(led, peri::transparentShade()); break;
        case peri::Shade::Grey: colourButton(led, peri::greyShade()); break;
        }
    }
    setLedsCheckable(false);
    current_ = -1;
    finished_ = false;
}

void PeriLedModel::paintLed(const QColor& colour) {
    if (current_ < 0) return;
    colourButton(leds_[current_], colour);
}

void PeriLedModel::answerCurrent(bool seen) {
    if (current_ < 0) return;
    PeriLed& led = leds_[current_];
    led.seen = seen;
    led.tested = true;
    paintLed(seen ? peri::recognisedColour() : peri::notRecognisedColour());
}

int PeriLedModel::pickNextLed() {
    int r = random_.next() % peri::LedCount;
    for (PeriLed& led : leds_) led.tried = false;
    for (int tries = 0;; ++tries) {
        leds_[r].tried = true;
        if (!leds_[r].tested) return r;
        if (tries >= peri::LedCount - 1) return -1;
        r = nextUntried();
    }
}

int PeriLedModel::nextUntried() {
    // A source that keeps naming tried records (a scripted one) must not
    // stall the panel: after enough draws the next untried record in LED
    // order after the last draw is taken.
    constexpr int kMaxDraws = 64 * peri::LedCount;
    int r = 0;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        r = random_.next() % peri::LedCount;
        if (!leds_[r].tried) return r;
    }
    for (int step = 1; step <= peri::LedCount; ++step) {
        const int candidate = (r + step) % peri::LedCount;
        if (!leds_[candidate].tried) return candidate;
    }
    return r;
}

bool PeriLedModel::nextLed() {
    if (current_ >= 0) {
        leds_[current_].button->setChecked(false);
        leds_[current_].button->setCheckable(false);
    }
    current_ = pickNextLed();
    if (current_ >= 0 && !finished_) {
        send(ledMask());
        lit_ = true;
        leds_[current_].button->setCheckable(true);
        leds_[current_].button->setChecked(true);
        return true;
    }
    finished_ = true;
    current_ = -1;
    send(peri::ledMask(-1));
    lit_ = false;
    return false;
}

void PeriLedModel::switchOff() {
    if (!lit_) return;
    send(peri::ledMask(-1));
    lit_ = false;
}

void PeriLedModel::relight() {
    if (lit_ || current_ < 0 || finished_) return;
    send(ledMask());
    lit_ = true;
}

int PeriLedModel::checkedLed() const {
    int checked = -1;
    for (const PeriLed& led : leds_)
        if (led.button && led.button->isChecked()) checked = led.index;
    return checked;
}

QList<int> PeriLedModel::ledStates() const {
    QList<int> states;
    for (const PeriLed& led : leds_) states.append(!led.tested ? -1 : led.seen ? 1 : 0);
    return states;
}

bool PeriLedModel::allSeen() const {
    for (const PeriLed& led : leds_)
        if (!led.seen) return false;
    return true;
}

void PeriLedModel::send(const QByteArray& payload) {
    if (switchLeds_) switchLeds_(payload);
}
