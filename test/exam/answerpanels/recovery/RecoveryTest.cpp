// The glare recovery step and panel: the measurement driven tick by tick
// through a clock of the test's own (no real waiting), what each tick shows
// and sends, the grading by age, the pause and the second measurement,
// restored answers, the step's panels and what leaving the step stops.
#include "AnswerFixture.h"

#include "answerpanels/recovery/RecoveryAgeWidget.h"
#include "answerpanels/recovery/RecoveryTestGUI.h"
#include "answerpanels/recovery/RecoveryTestStep.h"
#include "answerpanels/recovery/RecoveryWidget.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// A clock that ticks only when the test says so, and only while started.
class ManualTicker : public RecoveryTicker {
public:
    explicit ManualTicker(std::function<void()> onTick) : onTick(std::move(onTick)) {}
    void start() override {
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // One second passes.
    void tick() {
        // A stopped clock swallows the tick. Tests rely on this when they go on ticking after a
        // stop and expect that nothing happens.
        if (active) onTick();
    }

    // The panel's handler. A tick calls it directly, so its effects are complete when tick()
    // returns.
    std::function<void()> onTick;
    bool active = false;
    int starts = 0;
};

class RecoveryTest : public AnswerFixture {
protected:
    // Passed to the panel in place of the real clock. The panel owns the ticker it gets, and the
    // fixture keeps just a pointer to it for ticking.
    RecoveryTickerFactory tickers() {
        return [this](std::function<void()> onTick) -> std::unique_ptr<RecoveryTicker> {
            auto ticker = std::make_unique<ManualTicker>(std::move(onTick));
            // The pointer is noted before the return gives the ownership away. It is valid only as
            // long as the panel lives, and the newest clock is at the back.
            clocks.push_back(ticker.get());
            return ticker;
        };
    }

    // Without attributes the panel gets a blank element; with them it gets one parsed from text,
    // as if restored. Both are held by the fixture, so they outlive the returned panel.
    std::unique_ptr<RecoveryTestGUI> panel(const QString& attributes = QString()) {
        element = std::make_unique<RecoveryConfigData>();
        if (!attributes.isEmpty()) {
            tree = parseXml(QStringLiteral("<Recovery %1/>").arg(attributes));
            auto* parsed = dynamic_cast<RecoveryConfigData*>(tree.get());
            // The cast can fail if the parser yields another class for the tag; this reports it
            // before the panel is built on the result.
            EXPECT_NE(parsed, nullptr);
            return std::make_unique<RecoveryTestGUI>(parsed, tickers());
        }
        return std::make_unique<RecoveryTestGUI>(element.get(), tickers());
    }

    std::unique_ptr<RecoveryTestStep> step(const QString& children, int range = 3) {
        tree = parseXml(stepXml(QStringLiteral("Recovery"), children, range));
        // The 10 is the preset age that panels of a template element show in their results.
        return std::make_unique<RecoveryTestStep>(tree.get(), 10, tickers());
    }

    // Sets the field directly instead of clicking digits; the panel reads the age from there when
    // a measurement starts.
    static void typeAge(RecoveryTestGUI& p, int years) { p.ageWidget->setAge(QString::number(years)); }

    void tick(int seconds = 1) {
        // Drives the newest clock only. A test that builds several panels therefore ticks the last
        // one made.
        for (int i = 0; i < seconds; ++i) clocks.back()->tick();
    }

    // Start, the glare (eleven ticks) and `seconds` of counting.
    void measure(RecoveryTestGUI& p, int seconds) {
        p.testButton->click();
        // Ten ticks count the glare down and the eleventh shows the dots, so measure(p, 20) makes
        // 31 ticks and ends at Stop (20). With 0 seconds it ends with the dots on display and
        // nothing counted.
        tick(11 + seconds);
    }

    std::unique_ptr<StructureElement> tree;
    std::unique_ptr<RecoveryConfigData> element;
    std::vector<ManualTicker*> clocks;
};

QString attribute(StructureElement* element, const char* name) {
    return element->attributeText(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- the clock

// The program's clock on a clock of the test that wakes it late.
class LateClock : public RecoveryTest {
protected:
    // Like panel(), but with the program's own ticker, which reads the time from the member now.
    // The test must create the element first.
    std::unique_ptr<RecoveryTestGUI> timedPanel() {
        return std::make_unique<RecoveryTestGUI>(
            element.get(), [this](std::function<void()> onTick) -> std::unique_ptr<RecoveryTicker> {
                // The second function is the ticker's time source. It reads now at each call, so
                // the test moves time simply by assigning to it.
                auto ticker = std::make_unique<TimerRecoveryTicker>(std::move(onTick), [this] { return now; });
                ticker_ = ticker.get();
                return ticker;
            });
    }
    // Every wake-up `lateMs` after the tick it was set for, until `until`.
    void runLate(qint64 lateMs, qint64 until) {
        // Stops before a wake-up that would fall after the end time, or as soon as the panel has
        // stopped its clock.
        while (ticker_->isActive() && now + ticker_->msToNextTick() + lateMs <= until) {
            now += ticker_->msToNextTick() + lateMs;
            ticker_->wake();
            // Reading after each wake-up stamps every packet with the moment at which it was sent.
            for (const QString& packet : sent()) packets.append({now, packet});
        }
        // Time moves on to the end without a wake-up, so a click that follows happens between two
        // ticks.
        now = until;
    }
    // Finds the first sending of the packet; -1 means that it was never sent and cannot be
    // mistaken for a time.
    qint64 sentAt(const QString& packet) const {
        for (const auto& [at, text] : packets)
            if (text == packet) return at;
        return -1;
    }

    qint64 now = 0;
    // Owned by the panel, so it may be used only while that panel exists.
    TimerRecoveryTicker* ticker_ = nullptr;
    QList<QPair<qint64, QString>> packets;
};

// The command carries the picture path as hexadecimal text, so the expected packet is built the
// same way.
const QString kDots =
    QStringLiteral("DISPLAY_IMAGE ") + QString::fromLatin1(QByteArray("images/Recovery_6_dots_test.png").toHex());

TEST_F(LateClock, EachTickStaysAtItsSecondAfterStartHoweverLateTheTicksBeforeIt) {
    element = std::make_unique<RecoveryConfigData>();
    auto p = timedPanel();
    typeAge(*p, 30);
    p->testButton->click();
    sent();
    // 250 ms late at every tick: a clock restarted at each tick would show
    // the dots 2.5 s late and count a second too few every four.
    runLate(250, 16600);
    // The tenth tick is due at 10000 and wakes at 10250, so the delay does not add up. The ring
    // goes off one tick later, at 11250. The sixteenth tick, at 16250, gives Stop (5); the next
    // would come at 17250, after the end time of 16600.
    EXPECT_EQ(sentAt(kDots), 10250);
    EXPECT_EQ(sentAt(QStringLiteral("SWITCH_LIGHTS 00")), 11250);
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Stop (5)"));
    p->testButton->click();
    EXPECT_EQ(p->recoveryTime, 5);
}

TEST_F(LateClock, AWakeUpLateByMoreThanASecondDeliversTheSecondsItMissed) {
    element = std::make_unique<RecoveryConfigData>();
    auto p = timedPanel();
    typeAge(*p, 30);
    p->testButton->click();
    sent();
    // Every wake-up is 3 ms late, so the eleventh tick comes at 11003 and ends the glare. No
    // second has been counted yet.
    runLate(3, 11500);
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Gerät wird initialisiert"));
    // The GUI thread busy for 4.5 s: the one wake-up after it counts them.
    now = 16000;
    // The ticks due at 12000, 13000, 14000, 15000 and 16000 all arrive in this one call, which
    // takes the count from 0 to 5. The next one is due at 17000, hence the 1000 below.
    ticker_->wake();
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Stop (5)"));
    EXPECT_EQ(ticker_->msToNextTick(), 1000);
    p->testButton->click();
    EXPECT_EQ(p->recoveryTime, 5);
    // The pause counts from Stop.
    EXPECT_EQ(ticker_->msToNextTick(), 1000);
}

// The state after this many ticks from Start. The packets are those sent since the row before, so
// seconds left out of the table are still checked for stray commands.
struct TickRow {
    int second;
    const char* button;
    bool enabled;
    QStringList packets;
    bool dotsShown;  // the operator's display shows dots (else black)
};

TEST_F(RecoveryTest, OneMeasurementTickByTick) {
    auto p = panel();
    typeAge(*p, 30);
    sent();
    // The device gets the dot picture at second 10, while the ring is still on, but the operator's
    // display turns from black to dots at second 11, together with the ring going off. Counting
    // starts with the tick after that, so second 71 is the sixtieth second of recovery.
    const TickRow rows[] = {
        {0,
         "Gerät wird initialisiert",
         false,
         {QStringLiteral("SCREENSAVER"), QStringLiteral("SWITCH_LIGHTS 01")},
         false},
        {1, "Blendung 9", false, {}, false},
        {2, "Blendung 8", false, {}, false},
        {5, "Blendung 5", false, {}, false},
        {9, "Blendung 1", false, {}, false},
        {10,
         "Blendung 0",
         false,
         {QStringLiteral("DISPLAY_IMAGE ") +
          QString::fromLatin1(QByteArray("images/Recovery_6_dots_test.png").toHex())},
         false},
        {11, "Gerät wird initialisiert", false, {QStringLiteral("SWITCH_LIGHTS 00")}, true},
        {12, "Stop (1)", true, {}, true},
        {13, "Stop (2)", true, {}, true},
        {71, "Stop (60)", true, {}, true},
    };
    // The value -1 means not started: the first row presses Start and later rows only tick onward.
    int now = -1;
    for (const TickRow& row : rows) {
        SCOPED_TRACE(row.second);
        if (now < 0) {
            p->testButton->click();
            now = 0;
        }
        QStringList packets;
        while (now < row.second) {
            // Packets are collected tick by tick, so a row that spans several seconds gathers all
            // of them in order.
            tick();
            ++now;
            packets += sent();
        }
        // For the first row there are no ticks, and the packets are those sent by the click
        // itself.
        if (row.second == 0) packets = sent();
        EXPECT_EQ(p->testButton->text(), QString::fromUtf8(row.button));
        EXPECT_EQ(p->testButton->isEnabled(), row.enabled);
        EXPECT_EQ(packets, row.packets);
        EXPECT_EQ(p->pictureWidget->blackLabel->isHidden(), row.dotsShown);
        EXPECT_TRUE(clocks.back()->isActive());
        EXPECT_TRUE(p->ageWidget->isHidden());
        EXPECT_FALSE(p->pictureWidget->isHidden());
        EXPECT_FALSE(p->rightFrame->isHidden());
        EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    }
    // The spy is attached just before Stop, so it counts the signal of the finished result alone.
    QSignalSpy entered(p.get(), &TestGUI::valueEntered);
    p->testButton->click();
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (60)"));
    EXPECT_FALSE(p->testButton->isEnabled());
    EXPECT_EQ(p->recoveryTime, 60);
    // Sixty seconds at age 30 is exactly the limit, which still passes.
    EXPECT_EQ(p->resultState(), TestGUI::Passed);
    EXPECT_EQ(p->resultText(), QStringLiteral("regelrecht"));
    EXPECT_EQ(entered.count(), 1);
    EXPECT_TRUE(sent().isEmpty());
}

// The eleventh tick shows the dots but keeps the button locked; the twelfth unlocks it at a count
// of 1. A stopped measurement therefore has a time of at least 1, which leaves 0 free to mean not
// measured.
TEST_F(RecoveryTest, TheButtonCannotStopBeforeTheFirstCount) {
    auto p = panel();
    p->testButton->click();
    tick(11);
    EXPECT_FALSE(p->testButton->isEnabled());
    tick();
    ASSERT_TRUE(p->testButton->isEnabled());
    p->testButton->click();
    EXPECT_EQ(p->recoveryTime, 1);
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (1)"));
}

struct AgeCase {
    int age;
    int seconds;
    int state;
};

// The limit is 60 s below age 40, 90 s from 40 to 50 and 112 s from 51 on, and the limit itself
// still passes. Each pair of rows tests the last passing and the first failing second, at the ages
// on either side of a step. Age 0, with nothing typed, is graded like the youngest group.
TEST_F(RecoveryTest, TheLimitGrowsWithTheAge) {
    // clang-format off
    const AgeCase cases[] = {
        {39, 60, 0},
        {39, 61, 1},
        {40, 90, 0},
        {40, 91, 1},
        {50, 90, 0},
        {50, 91, 1},
        {51, 112, 0},
        {51, 113, 1},
        {0, 60, 0},
        {0, 61, 1},
    };
    // clang-format on
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << ", " << c.seconds << " s");
        auto p = panel();
        // For age 0 the keypad is left empty, so this also covers a start without an age.
        if (c.age) typeAge(*p, c.age);
        measure(*p, c.seconds);
        p->testButton->click();
        EXPECT_EQ(p->age, c.age);
        EXPECT_EQ(p->recoveryTime, c.seconds);
        EXPECT_EQ(p->resultState(), c.state);
        EXPECT_EQ(p->resultText(), c.state == 0 ? QStringLiteral("regelrecht") : QStringLiteral("nicht regelrecht"));
    }
}

// Follows the button through its whole cycle: Stop, a locked pause, a return to the keypad, a
// second measurement and then a final lock. Stopping the first run already selects the seven dots
// for the next one.
TEST_F(RecoveryTest, PauseThenASecondMeasurementWithSevenDots) {
    auto p = panel();
    typeAge(*p, 45);
    measure(*p, 20);
    p->testButton->click();
    ASSERT_EQ(p->recoveryTime, 20);
    EXPECT_TRUE(p->pausing);
    EXPECT_EQ(p->pictureWidget->currentVariant(), 1);
    // The button remains locked for five ticks and is released by the sixth, which also stops the
    // clock.
    for (int second = 1; second <= 5; ++second) {
        SCOPED_TRACE(second);
        tick();
        EXPECT_FALSE(p->testButton->isEnabled());
        EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (20)"));
    }
    tick();
    EXPECT_TRUE(p->testButton->isEnabled());
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test erneut starten..."));
    EXPECT_FALSE(clocks.back()->isActive());
    EXPECT_FALSE(p->pictureWidget->isHidden());
    sent();

    // This click only changes the view. The measurement needs another click on Start, so the age
    // can be corrected in between.
    p->testButton->click();  // back to the keypad, the age as typed
    EXPECT_FALSE(p->ageWidget->isHidden());
    EXPECT_TRUE(p->pictureWidget->isHidden());
    EXPECT_EQ(p->ageWidget->leAge->text(), QStringLiteral("45"));
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Start"));
    EXPECT_TRUE(sent().isEmpty());

    p->testButton->click();
    EXPECT_FALSE(p->pausing);
    tick(10);
    // Start has sent the screensaver and the ring command, so the picture sent at the tenth tick
    // is the third packet, at index 2.
    EXPECT_EQ(pictureOf(sent().value(2)), QStringLiteral("images/Recovery_7_dots_test.png"));
    tick();
    EXPECT_FALSE(p->pictureWidget->sevenDotsLabel->isHidden());
    // At age 45 the limit is 90 s, so 95 fails although the first run of 20 s had passed.
    tick(95);
    p->testButton->click();
    EXPECT_EQ(p->recoveryTime, 95);  // replaces the first
    EXPECT_EQ(p->resultState(), TestGUI::Failed);
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (95)"));
    // After the second measurement there is no pause and no restart: the button stays locked and
    // the clock is off.
    EXPECT_FALSE(p->testButton->isEnabled());
    EXPECT_FALSE(clocks.back()->isActive());
    tick(10);  // finished: nothing more happens
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (95)"));
}

// Four ticks into the glare the ring is still on, yet clearing sends no command to switch it off;
// the step does that on its next enter. The keypad returns empty and the button is ready for a new
// start.
TEST_F(RecoveryTest, ClearDuringTheGlareStopsAndSendsNothing) {
    auto p = panel();
    typeAge(*p, 33);
    p->testButton->click();
    tick(4);
    sent();
    QSignalSpy entered(p.get(), &TestGUI::valueEntered);
    p->clear();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(clocks.back()->isActive());
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Start"));
    EXPECT_TRUE(p->testButton->isEnabled());
    EXPECT_FALSE(p->ageWidget->isHidden());
    EXPECT_TRUE(p->pictureWidget->isHidden());
    EXPECT_TRUE(p->rightFrame->isHidden());
    EXPECT_TRUE(p->ageWidget->leAge->text().isEmpty());
    EXPECT_EQ(p->age, 33);  // kept until the next Start
    EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(p->resultText(), QStringLiteral("unvollständig"));
    EXPECT_EQ(entered.count(), 1);
}

// Clearing must also undo the switch to seven dots, otherwise a new examination would begin with
// the second picture.
TEST_F(RecoveryTest, ClearAfterTheSecondMeasurementStartsOverWithSixDots) {
    auto p = panel();
    measure(*p, 5);
    p->testButton->click();
    // Six ticks take the pause to its end; the click after them returns to the keypad, and
    // measure() then presses Start.
    tick(6);
    p->testButton->click();
    measure(*p, 5);
    p->testButton->click();
    p->clear();
    EXPECT_EQ(p->variant, 0);
    EXPECT_EQ(p->pictureWidget->currentVariant(), 0);
    EXPECT_EQ(p->recoveryTime, 0);
    sent();
    // No seconds are counted, since the picture has been sent by the tenth tick; it is again the
    // third packet.
    measure(*p, 0);
    EXPECT_EQ(pictureOf(sent().value(2)), QStringLiteral("images/Recovery_6_dots_test.png"));
}

// The state uses the same numbers as the results above: 0 passed, 1 failed, 2 incomplete.
struct RestoreCase {
    const char* attributes;
    int time;
    int age;
    const char* button;
    bool enabled;
    int state;
};

TEST_F(RecoveryTest, RestoredTimeAndAge) {
    // A stored time other than 0 restores a finished, locked panel, graded with the stored age: 45
    // s at 45 passes and 61 s at 39 fails. Time 0 means not measured, so the panel is ready to
    // start even when an age is stored. Text that is no number reads as 0.
    const RestoreCase cases[] = {
        {"TestTime=\"45\" TestAge=\"45\"", 45, 45, "Test beendet (45)", false, 0},
        {"TestTime=\"61\" TestAge=\"39\"", 61, 39, "Test beendet (61)", false, 1},
        {"TestTime=\"\" TestAge=\"\"", 0, 0, "Start", true, 2},
        {"TestTime=\"abc\" TestAge=\"x\"", 0, 0, "Start", true, 2},
        {"TestTime=\"0\" TestAge=\"70\"", 0, 70, "Start", true, 2},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto p = panel(QString::fromLatin1(c.attributes));
        EXPECT_EQ(p->recoveryTime, c.time);
        EXPECT_EQ(p->age, c.age);
        EXPECT_EQ(p->testButton->text(), QString::fromLatin1(c.button));
        EXPECT_EQ(p->testButton->isEnabled(), c.enabled);
        EXPECT_EQ(p->resultState(), c.state);
        EXPECT_FALSE(p->ageWidget->isHidden());
        // The stored age is kept in the panel but not written into the keypad, which opens empty.
        EXPECT_TRUE(p->ageWidget->leAge->text().isEmpty());
    }
}

// The argument 1 selects the left eye in the record; time and age are written as plain numbers.
TEST_F(RecoveryTest, ResultDataCarriesTimeAgeAndEye) {
    auto p = panel();
    typeAge(*p, 52);
    measure(*p, 7);
    p->testButton->click();
    const std::unique_ptr<StructureElement> result(p->resultData(1));
    ASSERT_NE(dynamic_cast<RecoveryConfigData*>(result.get()), nullptr);
    EXPECT_EQ(attribute(result.get(), "Augenmodus"), QStringLiteral("l"));
    EXPECT_EQ(attribute(result.get(), "TestTime"), QStringLiteral("7"));
    EXPECT_EQ(attribute(result.get(), "TestAge"), QStringLiteral("52"));
}

TEST_F(RecoveryTest, EnterShowsTheScreensaverOnly) {
    auto p = panel();
    p->enter();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("SCREENSAVER")});
}

TEST_F(RecoveryTest, FrenchButtonIsWiderWithASmallerFont) {
    struct {
        const char* language;
        QSize size;
        int points;
    } const cases[] = {
        {"Francais", QSize(350, 50), 11},
        {"Deutsch", QSize(250, 50), 12},
        {"English", QSize(250, 50), 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language has to be set before the panel is built, because the button gets its size
        // and font during construction.
        platform.setSetting(QStringLiteral("language"), QString::fromLatin1(c.language));
        auto p = panel();
        EXPECT_EQ(p->testButton->size(), c.size);
        EXPECT_EQ(p->testButton->minimumSize(), c.size);
        EXPECT_EQ(p->testButton->font().pointSize(), c.points);
        EXPECT_TRUE(p->testButton->font().bold());
    }
}

// ---------------------------------------------------------------- the step

struct PanelRow {
    int eye;
    const char* augenmodus;  // of the panel's result
    const char* age;
};

// The rows under panels follow the eye order of the result, which need not be the order of the
// elements.
struct StepCase {
    const char* name;
    const char* children;
    std::vector<PanelRow> panels;
};

// An element without an eye acts as a template. It gives a both-eyes panel with the preset age 10,
// and its own TestAge is ignored. Elements after it get the preset age too, while those before it
// keep theirs: in the third case l keeps 20, but r reports 10 instead of 44.
TEST_F(RecoveryTest, PanelsPerElementAndTheTemplateRule) {
    const StepCase cases[] = {
        {"no eye: one both-eyes panel with the preset age", "<Recovery TestAge=\"33\"/>", {{2, "b", "10"}}},
        {"an element per eye keeps its age",
         "<Recovery Augenmodus=\"r\" TestAge=\"30\"/><Recovery Augenmodus=\"l\"/>",
         {{0, "r", "30"}, {1, "l", "0"}}},
        {"a template for the elements after it",
         "<Recovery Augenmodus=\"l\" TestAge=\"20\"/><Recovery TestAge=\"33\"/><Recovery Augenmodus=\"r\" "
         "TestAge=\"44\"/>",
         {{0, "r", "10"}, {1, "l", "20"}, {2, "b", "10"}}},
        {"other elements are skipped", "<Dog Augenmodus=\"r\"/><Recovery Augenmodus=\"r\"/>", {{0, "r", "0"}}},
        {"no element, no panel", "", {}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = step(QString::fromLatin1(c.children));
        // The sizes are asserted here and below because the loop indexes both the expected rows
        // and the children of the result.
        ASSERT_EQ(s->panels.size(), int(c.panels.size()));
        const std::unique_ptr<StructureElement> result(s->resultData());
        EXPECT_EQ(attribute(result.get(), "Typ"), QStringLiteral("Recovery"));
        ASSERT_EQ(result->childCount(), int(c.panels.size()));
        for (std::size_t i = 0; i < c.panels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(s->panels.contains(c.panels[i].eye));
            // The children come sorted by eye number: in the third case the result lists r, l and
            // b although the elements stand as l, template, r.
            StructureElement* child = result->child(int(i));
            EXPECT_EQ(attribute(child, "Augenmodus"), QString::fromLatin1(c.panels[i].augenmodus));
            EXPECT_EQ(attribute(child, "TestAge"), QString::fromLatin1(c.panels[i].age));
            EXPECT_EQ(attribute(child, "TestTime"), QStringLiteral("0"));
        }
    }
}

// Building the step changes the parsed element itself, so the tree it was built from then names
// the eye explicitly.
TEST_F(RecoveryTest, TemplateElementIsSetToBothEyes) {
    auto s = step(QStringLiteral("<Recovery/>"));
    EXPECT_EQ(attribute(tree->child(0), "Augenmodus"), QStringLiteral("b"));
}

// Range 5 leaves the range out of both titles, while range 0 is named as kein Bereich. The cache
// keys differ only if the two icon states are really different images.
TEST_F(RecoveryTest, StepNamesAndType) {
    struct {
        int range;
        const char* title;
        const char* resultTitle;
    } const cases[] = {
        {5, "Recovery", "Recovery"},
        {3, "Recovery \nFernbereich", "Recovery   -   Fernbereich"},
        {0, "Recovery \nkein Bereich", "Recovery   -   kein Bereich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        auto s = step(QStringLiteral("<Recovery/>"), c.range);
        EXPECT_EQ(s->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(s->resultTitle(), QString::fromLatin1(c.resultTitle));
        EXPECT_EQ(s->name(), QStringLiteral("Recovery"));
        EXPECT_EQ(s->testType(), 9);
    }
    auto s = step(QStringLiteral("<Recovery/>"));
    EXPECT_FALSE(s->icon(false).isNull());
    EXPECT_FALSE(s->icon(true).isNull());
    EXPECT_NE(s->icon(false).cacheKey(), s->icon(true).cacheKey());
}

TEST_F(RecoveryTest, EnteringDuringTheGlareSwitchesTheRingOffOnce) {
    auto s = step(QStringLiteral("<Recovery/>"));
    // The template element stands for both eyes, so its panel is found under key 2.
    auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
    s->enter();
    p->testButton->click();
    tick(3);
    sent();
    // Three ticks leave the countdown at 7, and entering again must not reset it.
    s->enter();  // the step's own enter, the countdown goes on
    const QStringList entering = sent();
    EXPECT_EQ(entering.value(0), QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_TRUE(clocks.back()->isActive());
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Blendung 7"));
    // Eight more ticks reach the eleventh, where the glare normally switches the ring off.
    // Entering has already done so, and the command must not go out a second time.
    tick(8);
    EXPECT_FALSE(sent().contains(QStringLiteral("SWITCH_LIGHTS 00")));
    EXPECT_TRUE(p->measuring);
}

// A clear during the glare sends nothing and leaves the ring on; clearing
// the step may also make the link remember the ring off. The step's next
// enter must still switch it off, and only once.
TEST_F(RecoveryTest, EnterAfterAClearDuringTheGlareSwitchesTheRingOff) {
    auto s = step(QStringLiteral("<Recovery/>"));
    auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
    s->enter();
    p->testButton->click();
    tick(4);
    s->resetStep();
    // With this value the link believes the ring is off and would see no reason to send the
    // command, so the step has to know by itself that the glare was broken off.
    link->lastLights = false;  // what clearing the current step stores
    sent();
    s->enter();
    EXPECT_EQ(sent().value(0), QStringLiteral("SWITCH_LIGHTS 00"));
    s->enter();
    // Once the ring has been switched off, the step's own note must be gone, otherwise each enter
    // would repeat the command.
    EXPECT_FALSE(sent().contains(QStringLiteral("SWITCH_LIGHTS 00")));
}

// Here the glare ran to its end and its eleventh tick switched the ring off, so nothing is left
// over for the next enter to do.
TEST_F(RecoveryTest, EnterAfterAFinishedMeasurementTrustsTheLink) {
    auto s = step(QStringLiteral("<Recovery/>"));
    auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
    s->enter();
    measure(*p, 3);
    p->testButton->click();
    sent();
    s->enter();
    EXPECT_FALSE(sent().contains(QStringLiteral("SWITCH_LIGHTS 00")));
}

// Leaving the step stops the measurement's clock: later ticks would put the
// dot picture over the next test's chart, and a ring left on would dazzle
// through it.
struct LeaveCase {
    const char* name;
    int ticksAfterStart;  // -1: a first measurement stopped, then in the pause
    QStringList packets;
    const char* button;
    bool keypad;
};

TEST_F(RecoveryTest, LeavingTheStepStopsDrivingTheDevice) {
    // What is sent depends on the ring: it burns until the eleventh tick, so leaving after 4 or 10
    // ticks switches it off, while after 15 ticks it is already dark. Leaving in the pause keeps
    // the finished measurement and releases the restart button at once.
    const LeaveCase cases[] = {
        {"during the glare", 4, {QStringLiteral("SWITCH_LIGHTS 00")}, "Start", true},
        {"with the dot picture sent", 10, {QStringLiteral("SWITCH_LIGHTS 00")}, "Start", true},
        {"while counting", 15, {}, "Start", true},
        {"in the pause", -1, {}, "Test erneut starten...", false},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = step(QStringLiteral("<Recovery/>"));
        auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
        // The step must really be shown first, since hiding a widget that was never visible
        // triggers no hide event.
        s->show();
        s->enter();
        p->testButton->click();
        if (c.ticksAfterStart < 0) {
            tick(15);
            p->testButton->click();
            // Two of the six pause ticks have passed, so the button is still locked when the step
            // is left.
            tick(2);
        } else {
            tick(c.ticksAfterStart);
        }
        sent();
        s->hide();
        EXPECT_EQ(sent(), c.packets);
        EXPECT_FALSE(clocks.back()->isActive());
        // Thirty ticks would be enough to pass the dot picture and the end of the glare if the
        // clock were still running.
        tick(30);
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(p->testButton->text(), QString::fromUtf8(c.button));
        EXPECT_TRUE(p->testButton->isEnabled());
        EXPECT_EQ(p->ageWidget->isHidden(), !c.keypad);
        EXPECT_FALSE(p->running);
        EXPECT_FALSE(p->pausing);
    }
}

// Leaving in mid-glare must not leave a state behind that blocks the next start.
TEST_F(RecoveryTest, AMeasurementGivenUpByLeavingCanBeStartedAgain) {
    auto s = step(QStringLiteral("<Recovery/>"));
    auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
    s->show();
    s->enter();
    p->testButton->click();
    tick(5);
    s->hide();
    s->show();
    s->enter();
    sent();
    p->testButton->click();
    // The ring command is sent again because leaving had switched the ring off; the new glare
    // starts from the beginning with the same two packets as a first one.
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("SCREENSAVER"), QStringLiteral("SWITCH_LIGHTS 01")}));
    EXPECT_TRUE(clocks.back()->isActive());
    EXPECT_EQ(p->recoveryTime, 0);
}

// A restored result has no running clock and no pause, so hiding the step has nothing to stop. It
// must neither send a command nor unlock the button.
TEST_F(RecoveryTest, LeavingAFinishedPanelChangesNothing) {
    auto s = step(QStringLiteral("<Recovery TestTime=\"45\" TestAge=\"45\"/>"));
    auto* p = static_cast<RecoveryTestGUI*>(s->panels.value(2));
    s->show();
    s->enter();
    sent();
    s->hide();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(p->testButton->text(), QStringLiteral("Test beendet (45)"));
    EXPECT_FALSE(p->testButton->isEnabled());
}

}  // namespace
