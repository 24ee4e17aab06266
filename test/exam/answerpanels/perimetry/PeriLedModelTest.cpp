// The LED model on its own: 28 plain radio buttons stand in for the chart,
// a recorder for the device, a scripted source for the random numbers.
#include "answerpanels/perimetry/PeriLedModel.h"

#include "doubles/PlatformDoubles.h"

#include <QRadioButton>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using peri::Field;

// Asks shadeOf about every LED, so the three shades together must account for all 28.
QSet<int> ledsOf(Field field, peri::Shade shade) {
    QSet<int> leds;
    for (int led = 0; led < peri::LedCount; ++led)
        if (peri::shadeOf(field, led) == shade) leds.insert(led);
    return leds;
}

// Both ends are included: range(0, 7) holds eight LEDs.
QSet<int> range(int from, int to) {
    QSet<int> leds;
    for (int led = from; led <= to; ++led) leds.insert(led);
    return leds;
}

// A chart of 28 buttons and a model over it, with what it sent.
class Chart {
public:
    Chart(Field field, QList<int> numbers)
        : random(std::move(numbers)), model(field, random, [this](const QByteArray& payload) {
              sent.append(QString::fromLatin1(payload.toHex()));
          }) {
        for (int i = 0; i < peri::LedCount; ++i) {
            buttons[i] = new QRadioButton(&parent);
            // Radio buttons under one parent are auto-exclusive by default, and Qt would then
            // uncheck the previous one itself. Switched off, so that the checks seen by the tests
            // are the model's own work.
            buttons[i]->setAutoExclusive(false);
        }
        // The LEDs are bound to their buttons first, because the reset goes on to set the state
        // and palette of those buttons.
        model.buildLedList(buttons);
        model.resetLeds(parent.palette());
    }

    // Answers every LED as `seen` says, from "Start" to the end of the run;
    // the LEDs in the order they were lit.
    QList<int> run(const std::function<bool(int led)>& seen) {
        QList<int> lit;
        // The first call does what "Start" does; each later call comes after an answer and returns
        // false once nothing is left to light.
        bool on = model.nextLed();
        // Stops after 29 LEDs at most, one more than exist, so a model that repeats itself fails
        // the caller's size check instead of looping forever.
        while (on && lit.size() <= peri::LedCount) {
            lit.append(model.current());
            model.answerCurrent(seen(model.current()));
            on = model.nextLed();
        }
        return lit;
    }

    // Chart buttons are numbered from 1 and the array from 0. The LED must be a real one, since
    // chartButtonOf gives 0 for others and the index would be -1.
    QRadioButton* buttonOf(int led) const { return buttons[peri::chartButtonOf(led) - 1]; }

    // The order of these members matters: the model is handed the random source and a callback
    // that appends to `sent`, so both are built before it and destroyed after it. The parent,
    // which deletes the buttons, goes last.
    QWidget parent;
    PeriLedModel::ChartButtons buttons{};
    ScriptedRandom random;
    QStringList sent;
    PeriLedModel model;
};

// Holds numbers far above 27 among the valid LED numbers, so the model has to turn any draw into
// an LED that exists.
const QList<int> kScript = {5, 31000, 17, 9, 27, 123, 4, 18000, 2, 11, 26, 8, 700, 13, 1, 25};

// LED n is bit n % 8 of byte n / 8, and byte 0 is written first. LED 9 is bit 1 of byte 1, giving
// 00020000; LED 27 is bit 3 of byte 3, giving 00000008. Numbers outside 0 to 27 give the empty
// mask, the same payload that switches everything off.
TEST(PeriLedMask, OneBitPerLedByteZeroFirst) {
    // clang-format off
    const struct {
        int led;
        const char* hex;
    } cases[] = {
        {27, "00000008"},
        {0, "01000000"},
        {9, "00020000"},
        {7, "80000000"},
        {16, "00000100"},
        {24, "00000001"},
        {-1, "00000000"},
        {28, "00000000"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(peri::ledMask(c.led).toHex(), QByteArray(c.hex)) << "LED " << c.led;
}

// Every LED: its chart button and how the left-eye and the right-eye panel
// show it (the both-eyes panel tests all 28).
struct LedRow {
    int led;
    // Counted from 1, as in the button names rbLed_1 to rbLed_28.
    int button;
    peri::Shade left;
    peri::Shade right;
};
// Short names keep each table row on one line.
constexpr peri::Shade In = peri::Shade::InSet;
constexpr peri::Shade Tr = peri::Shade::Transparent;
constexpr peri::Shade Gr = peri::Shade::Grey;
// clang-format off
const LedRow kLedTable[peri::LedCount] = {
    {0, 18, In, Tr},
    {1, 6, In, Gr},
    {2, 5, In, Gr},
    {3, 1, In, Gr},
    {4, 2, In, Gr},
    {5, 3, In, Gr},
    {6, 4, In, Gr},
    {7, 23, In, Gr},
    {8, 7, Gr, Gr},
    {9, 8, Gr, Gr},
    {10, 9, Gr, Gr},
    {11, 10, Gr, Gr},
    {12, 19, In, Tr},
    {13, 17, In, Tr},
    {14, 24, In, Tr},
    {15, 25, Tr, Tr},
    {16, 13, Gr, In},
    {17, 21, Tr, In},
    {18, 12, Gr, In},
    {19, 11, Gr, In},
    {20, 22, Tr, In},
    {21, 20, Tr, In},
    {22, 27, Tr, In},
    {23, 26, Tr, Tr},
    {24, 14, Gr, In},
    {25, 15, Gr, In},
    {26, 16, Gr, In},
    {27, 28, Gr, In},
};
// clang-format on

void PrintTo(const LedRow& row, std::ostream* os) { *os << "LED " << row.led << ", rbLed_" << row.button; }

class PeriLedMap : public ::testing::TestWithParam<LedRow> {};

// The both-eyes panel has no column in the table, as its expected shade is the same for every LED.
TEST_P(PeriLedMap, EachLedHasItsChartButtonAndItsShadeOnEveryPanel) {
    const LedRow& row = GetParam();
    EXPECT_EQ(peri::chartButtonOf(row.led), row.button);
    EXPECT_EQ(peri::shadeOf(Field::LeftEye, row.led), row.left);
    EXPECT_EQ(peri::shadeOf(Field::RightEye, row.led), row.right);
    EXPECT_EQ(peri::shadeOf(Field::BothEyes, row.led), In);
    // The model binds the LED's record to that button.
    Chart chart(Field::BothEyes, kScript);
    // Goes through buildLedList with real buttons, so the binding is checked as well as the table.
    // The array counts from 0, hence the -1.
    EXPECT_EQ(chart.model.led(row.led).button, chart.buttons[row.button - 1]);
}

// googletest allows only letters, digits and underscores in these names, so LED 15 becomes
// "Led15".
INSTANTIATE_TEST_SUITE_P(Table, PeriLedMap, ::testing::ValuesIn(kLedTable),
                         [](const auto& info) { return "Led" + std::to_string(info.param.led); });

// 0 can stand for "no button" because the chart's own numbers start at 1.
TEST(PeriLedMapEdges, NoNumberOutsideTheLedsHasAButton) {
    for (int led : {-1, 28, 100}) EXPECT_EQ(peri::chartButtonOf(led), 0) << led;
}

TEST(PeriLedSets, EachPanelTestsItsSetAndShadesTheRest) {
    // Each single-eye panel tests 11 LEDs: 0 to 7 with 12 to 14 on the left, 16 to 22 with 24 to
    // 27 on the right. LED 23 is left out of the right set on purpose of the table, where it is
    // transparent on both panels.
    const QSet<int> left = range(0, 7) + QSet<int>{12, 13, 14};
    const QSet<int> right = range(16, 22) + range(24, 27);
    const struct {
        Field field;
        QSet<int> inSet, transparent, grey;
    } cases[] = {
        {Field::LeftEye, left, {15, 17, 20, 21, 22, 23}, {8, 9, 10, 11, 16, 18, 19, 24, 25, 26, 27}},
        {Field::RightEye, right, {0, 12, 13, 14, 15, 23}, range(1, 11)},
        {Field::BothEyes, range(0, 27), {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ledsOf(c.field, peri::Shade::InSet), c.inSet);
        EXPECT_EQ(ledsOf(c.field, peri::Shade::Transparent), c.transparent);
        EXPECT_EQ(ledsOf(c.field, peri::Shade::Grey), c.grey);
    }
    // Lit by neither single-eye panel.
    EXPECT_TRUE((left + right).intersect({8, 9, 10, 11, 15, 23}).isEmpty());
}

// The size check and the set check belong together: the set alone would hide an LED lit twice, the
// size alone a wrong LED. For the left eye that means 11 LEDs and 12 payloads.
TEST(PeriLedRun, LightsItsOwnSetOnceEachThenSwitchesAllOff) {
    const struct {
        Field field;
        QSet<int> leds;
    } cases[] = {
        {Field::LeftEye, range(0, 7) + QSet<int>{12, 13, 14}},
        {Field::RightEye, range(16, 22) + range(24, 27)},
        {Field::BothEyes, range(0, 27)},
    };
    for (const auto& c : cases) {
        Chart chart(c.field, kScript);
        const QList<int> lit = chart.run([](int) { return true; });
        EXPECT_EQ(lit.size(), c.leds.size());
        EXPECT_EQ(QSet<int>(lit.begin(), lit.end()), c.leds);
        // One payload per lit LED, each its own mask, then all off.
        ASSERT_EQ(chart.sent.size(), lit.size() + 1);
        // Safe to index because the size was asserted just above.
        for (int i = 0; i < lit.size(); ++i)
            EXPECT_EQ(chart.sent[i], QString::fromLatin1(peri::ledMask(lit[i]).toHex()));
        // The extra payload comes from the last nextLed() call, which finds nothing left to test
        // and puts out the LED still lit.
        EXPECT_EQ(chart.sent.last(), QStringLiteral("00000000"));
        EXPECT_TRUE(chart.model.finished());
        // -1 means that no LED is lit, and checkedLed() uses the same value when no button is
        // checked.
        EXPECT_EQ(chart.model.current(), -1);
        EXPECT_EQ(chart.model.checkedLed(), -1);
        EXPECT_TRUE(chart.model.allSeen());
    }
}

TEST(PeriLedRun, TheLitLedIsTheOnlyCheckedButton) {
    Chart chart(Field::BothEyes, kScript);
    ASSERT_TRUE(chart.model.nextLed());
    const int first = chart.model.current();
    EXPECT_EQ(chart.model.checkedLed(), first);
    chart.model.answerCurrent(false);
    ASSERT_TRUE(chart.model.nextLed());
    EXPECT_FALSE(chart.buttonOf(first)->isChecked());
    // Moving on takes away the checkable flag too, so an LED already answered cannot be checked by
    // a click.
    EXPECT_FALSE(chart.buttonOf(first)->isCheckable());
    EXPECT_EQ(chart.model.checkedLed(), chart.model.current());
    // Counts over the whole chart, because checkedLed() by itself would not reveal a second
    // checked button.
    int checked = 0;
    for (QRadioButton* button : chart.buttons) checked += button->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

TEST(PeriLedRun, AnswersAreStoredAndColoured) {
    Chart chart(Field::LeftEye, kScript);
    // LED 4 is in the left-eye set, so it really is lit and gets the one "not seen" answer.
    chart.run([](int led) { return led != 4; });
    const QList<int> states = chart.model.ledStates();
    // States are 1 for seen and 0 for not seen. LEDs outside the panel's set also read 1, so they
    // cannot spoil the result.
    for (int led = 0; led < peri::LedCount; ++led) EXPECT_EQ(states[led], led == 4 ? 0 : 1) << "LED " << led;
    EXPECT_FALSE(chart.model.allSeen());
    // The answer colour and the shades are kept in the Light role of the button's palette, in the
    // active group.
    auto light = [&](int led) { return chart.buttonOf(led)->palette().color(QPalette::Active, QPalette::Light); };
    EXPECT_EQ(light(4), peri::notRecognisedColour());
    EXPECT_EQ(light(5), peri::recognisedColour());
    // LEDs 15 and 8 are outside the left-eye set: a run leaves their shades, transparent and grey,
    // as they were.
    EXPECT_EQ(light(15), peri::transparentShade());
    EXPECT_EQ(light(8), peri::greyShade());
}

TEST(PeriLedRun, ResetReleasesTheOwnSetOnly) {
    // Untested LEDs read -1. This first list is kept to compare with the state after a run and a
    // reset.
    Chart chart(Field::LeftEye, kScript);
    // Before any answer: the own 11 untested, every other LED counts as seen.
    const QList<int> before = chart.model.ledStates();
    for (int led = 0; led < peri::LedCount; ++led)
        EXPECT_EQ(before[led], peri::shadeOf(Field::LeftEye, led) == peri::Shade::InSet ? -1 : 1) << "LED " << led;
    chart.run([](int) { return false; });
    chart.model.resetLeds(chart.parent.palette());
    EXPECT_EQ(chart.model.ledStates(), before);
    EXPECT_FALSE(chart.model.finished());
    // LED 4 was coloured by its answer; the reset gives it back the palette passed in.
    EXPECT_EQ(chart.buttonOf(4)->palette().color(QPalette::Active, QPalette::Light),
              chart.parent.palette().color(QPalette::Active, QPalette::Light));
    for (QRadioButton* button : chart.buttons) EXPECT_FALSE(button->isCheckable());
}

TEST(PeriLedRun, ALitLedIsSwitchedOffByResetAndCanBeLitAgain) {
    Chart chart(Field::RightEye, kScript);
    ASSERT_TRUE(chart.model.nextLed());
    const QString litMask = chart.sent.last();
    // Called twice on purpose: the second call finds the LED already off and sends nothing, so a
    // single all-off payload follows the lighting one that mid(1) skips.
    chart.model.switchOff();
    chart.model.switchOff();
    EXPECT_EQ(chart.sent.mid(1), QStringList{QStringLiteral("00000000")});
    // Switching off does not forget the current LED, so relight() can send the same mask again.
    chart.model.relight();
    EXPECT_EQ(chart.sent.last(), litMask);
    chart.sent.clear();
    chart.model.resetLeds(chart.parent.palette());
    EXPECT_EQ(chart.sent, QStringList{QStringLiteral("00000000")});
    // Nothing lit: a second reset sends nothing.
    chart.model.resetLeds(chart.parent.palette());
    // After a reset there is no current LED, so relight() has nothing to send and the count stays
    // at the one payload of the first reset.
    chart.model.relight();
    EXPECT_EQ(chart.sent.size(), 1);
}

TEST(PeriLedPick, EndsWhenEverythingIsTestedAndSurvivesAStuckSource) {
    // A source that only ever names one LED still reaches every other one.
    Chart stuck(Field::BothEyes, {3});
    const QList<int> lit = stuck.run([](int) { return true; });
    EXPECT_EQ(QSet<int>(lit.begin(), lit.end()), range(0, 27));
    // -1 tells that no untested LED remains.
    EXPECT_EQ(stuck.model.pickNextLed(), -1);
}

TEST(PeriLedModel, ReEnteringReappliesTheRecordedColours) {
    Chart chart(Field::BothEyes, kScript);
    ASSERT_TRUE(chart.model.nextLed());
    const int led = chart.model.current();
    chart.model.answerCurrent(true);
    // Wipes the colour from the button but not from the model's record, so the colour seen
    // afterwards can only have been restored from the record.
    chart.buttonOf(led)->setPalette(chart.parent.palette());
    chart.model.applyLedPalettes();
    EXPECT_EQ(chart.buttonOf(led)->palette().color(QPalette::Active, QPalette::Light), peri::recognisedColour());
    EXPECT_EQ(chart.model.ledStates()[led], 1);
}

}  // namespace
