// The hyperopia step and its panels: the chart at the step's distance, then
// the display moved through +0.5, +1.0 and +1.5 dioptres, each answered
// same-or-better or worse.
#include "ChartFixture.h"

#include "charts/hyperopia/HyperopiaTestGUI.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/hyperopia/HyperopiaTestWidget.h"
#include "framework/steps/DioptreButtons.h"
#include "framework/steps/DisplayPosition.h"
#include "framework/symbols/SymbolTabWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// The position goes out as four bytes, lowest first, in lower-case hex. 210657 is 0x000336E1, so
// the expected command is "MOVE_DISPLAY e1360300". The cast to quint32 keeps the shifts well
// defined for a negative position too.
QString moveTo(qint32 position) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((quint32(position) >> (8 * i)) & 0xFF);
    return QStringLiteral("MOVE_DISPLAY ") + QString::fromLatin1(bytes.toHex());
}

// Two groups with one picture each, 0.5 before 0.8, so a panel that starts at the first group
// shows EHaken_klein_0_5. The sequence test relies on this order.
QString chart() {
    return QStringLiteral(
               "<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
               "<Bildgruppe Auswahlmenge=\"1\">%2</Bildgruppe></Bildgruppen>")
        .arg(pictureXml(QStringLiteral("EHaken_klein_0_5.png-info"), 4, 0.5),
             pictureXml(QStringLiteral("EHaken_klein_0_8.png-info"), 4, 0.8));
}

// Answers as letters per dioptre step: b same or better, w worse, - none.
QString presets(const QString& answers, int index) {
    QString steps;
    const double dpt[] = {0.5, 1, 1.5};
    for (int i = 0; i < 3; ++i)
        steps += QStringLiteral("<Hyperopie Dpt=\"%1\" besser=\"%2\" schlechter=\"%3\"/>")
                     .arg(dpt[i])
                     .arg(answers[i] == QLatin1Char('b') ? 1 : 0)
                     .arg(answers[i] == QLatin1Char('w') ? 1 : 0);
    return QStringLiteral("<HyperopieSchritte Index=\"%1\">%2</HyperopieSchritte>").arg(index).arg(steps);
}

// The distance of 6 is fixed here and is what the sequence test passes to forDistance(). The
// default range 3 gives the titles their "Fernbereich".
QString step(const QString& body, const QString& range = QStringLiteral("3")) {
    return QStringLiteral(
               "<Testschritt Typ=\"HyperopieK\" Distanz=\"6\" Bereich=\"%1\" Sehhilfe=\"0\" Mod=\"0\">%2"
               "</Testschritt>")
        .arg(range, body);
}

// The extra XML follows the chart inside the eye's element; the tests use it for stored answers.
QString eye(const QString& mode, const QString& extra = QString()) {
    return QStringLiteral("<HyperopieK Augenmodus=\"%1\">%2%3</HyperopieK>").arg(mode, chart(), extra);
}

// Plays both roles, main window and button bar, so the step finds the buttons through the window
// it was given. The counter shows whether a change in the panel reached the buttons.
class WindowWithDioptreButtons : public frameworktest::MainWindowStub, public DioptreButtons {
public:
    DioptreButtons* dioptreButtons() override { return this; }
    void updateDptButtons() override { ++updates; }
    int updates = 0;
};

class HyperopiaTest : public ChartFixture {
protected:
    // Holds the elements that the step's constructor receives as a bare pointer. Another call of
    // build() replaces the tree and frees the previous one.
    std::unique_ptr<StructureElement> tree;

    std::unique_ptr<HyperopiaTestStep> build(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<HyperopiaTestStep>(tree.get());
    }
    // The key is the eye: 0 for mode "r", 1 for "l". A missing eye or a panel of another type both
    // give null.
    static HyperopiaTestGUI* panel(HyperopiaTestStep& s, int e) {
        return qobject_cast<HyperopiaTestGUI*>(s.panels.value(e));
    }
    // Takes everything from sent() and drops the commands that are no moves, so a picture or
    // filter command has to be checked from a saved list instead. The tests count on sent()
    // handing out just what came since the previous call.
    QStringList moves() {
        QStringList result;
        for (const QString& c : sent())
            if (c.startsWith(QLatin1String("MOVE_DISPLAY"))) result.append(c);
        return result;
    }
};

// The three positions lie 25358 and 25357 apart, so equal lens steps move the display equally far
// up to rounding. Zero dioptres has no lens position: the result is empty, and the position for
// the plain chart comes from forDistance().
TEST(HyperopiaPositions, LensStepsLieBeyondInfinity) {
    EXPECT_EQ(DisplayPosition::forDioptres(0.5), 210657);
    EXPECT_EQ(DisplayPosition::forDioptres(1.0), 236015);
    EXPECT_EQ(DisplayPosition::forDioptres(1.5), 261372);
    EXPECT_FALSE(DisplayPosition::forDioptres(0).has_value());
}

// The state is compared with resultState(): 0 normal, 1 suspect, 2 incomplete.
struct GradeCase {
    const char* answers;
    const char* text;
    int state;
};

class HyperopiaGradeTest : public HyperopiaTest, public ::testing::WithParamInterface<GradeCase> {};

// One "same or better" decides the result whatever its place: "wb-" and "bw-" are both suspect. A
// single "worse" is enough for normal, so "w--" does not count as incomplete; that is left to
// "---", where nothing was answered.
TEST_P(HyperopiaGradeTest, AnySameOrBetterIsSuspectWorseAloneIsNormal) {
    // On the last tab, so that grading moves nowhere.
    auto s = build(step(eye("r", presets(QString::fromLatin1(GetParam().answers), 3))));
    HyperopiaTestGUI* p = panel(*s, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->resultText(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(p->resultState(), GetParam().state);
    // Loading stored answers must not advance the tab beyond the stored Index, even where one of
    // them is suspect.
    EXPECT_EQ(p->currentDptIndex(), 3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Answers, HyperopiaGradeTest,
    ::testing::Values(GradeCase{"w--", "normalsichtig", 0},
                      GradeCase{"wb-", "Verdacht auf\nHyperopie", 1},
                      GradeCase{"www", "normalsichtig", 0},
                      GradeCase{"--b", "Verdacht auf\nHyperopie", 1},
                      GradeCase{"bw-", "Verdacht auf\nHyperopie", 1},
                      GradeCase{"---", "unvollständig", 2}));
// clang-format on

TEST_F(HyperopiaTest, APresetSuspectAnswerOnTabZeroStartsOnTheFirstLensStep) {
    auto s = build(step(eye("r", presets(QStringLiteral("b--"), 0))));
    EXPECT_EQ(panel(*s, 0)->currentDptIndex(), 1);
    auto plain = build(step(eye("r")));
    EXPECT_EQ(panel(*plain, 0)->currentDptIndex(), 0);
    EXPECT_EQ(panel(*plain, 0)->resultState(), TestGUI::Incomplete);
}

// The panel has answers for 0.5, 1 and 1.5 dpt. An entry for 2 dpt matches none of them, so its
// besser="1" must not make the result suspect, and the panel stays incomplete.
TEST_F(HyperopiaTest, APresetOfAnotherDioptreIsIgnored) {
    auto s = build(step(eye("r", QStringLiteral("<HyperopieSchritte Index=\"3\"><Hyperopie Dpt=\"2\" besser=\"1\" "
                                                "schlechter=\"0\"/></HyperopieSchritte>"))));
    EXPECT_EQ(panel(*s, 0)->resultState(), TestGUI::Incomplete);
}

// Inside a sequence: the display follows the lens steps, a suspect answer
// moves on by itself, and clearing returns to the step's distance.
TEST_F(HyperopiaTest, TheDisplayFollowsTheLensSteps) {
    auto s = build(step(eye("r") + eye("l")));
    WindowWithDioptreButtons window;
    s->setMainWindow(&window);
    QLabel count;
    s->setPicCountInfoLabel(&count);
    s->show();
    HyperopiaTestGUI* p = panel(*s, 0);
    // Begin with the lights on and the display at 0, so that entering has both to change. The
    // sent() below then drops these two commands from the record.
    link->switchLights(true);
    link->moveDisplay(0);
    sent();
    s->enter();
    const QStringList entered = sent();
    ASSERT_FALSE(entered.isEmpty());
    // The lights have to go out before any other command of the entry.
    EXPECT_EQ(entered.first(), QStringLiteral("SWITCH_LIGHTS 00"));
    // forDistance() returns an optional; 6 is the Distanz that step() writes.
    const QString stepDistance = moveTo(*DisplayPosition::forDistance(6));
    EXPECT_EQ(entered.filter(QStringLiteral("MOVE_DISPLAY")), QStringList{stepDistance});  // once, by the panel
    EXPECT_TRUE(entered.contains(QStringLiteral("SET_FILTER 01")));
    EXPECT_EQ(shownPicturesFrom(entered), QStringList{QStringLiteral("images/EHaken_klein_0_5.png")});
    EXPECT_TRUE(p->chart->isEnabled());
    // The neighbour names label the two buttons. On the first tab there is none before, hence the
    // empty string; on the last tab getNextDPT() is the empty one.
    EXPECT_EQ(s->getPrevDPT(), QString());
    EXPECT_EQ(s->getNextDPT(), QStringLiteral("+0.5dpt"));
    EXPECT_EQ(p->getTestVisusCount(), 4);

    const qint32 lens[] = {210657, 236015, 261372};
    // Each press sends exactly one move. The chart is usable on tab 0 and disabled on the lens
    // tabs, where the answer boxes take over.
    for (int i = 0; i < 3; ++i) {
        p->dptPlus();
        EXPECT_EQ(moves(), QStringList{moveTo(lens[i])}) << i;
        EXPECT_FALSE(p->chart->isEnabled());
    }
    p->dptPlus();  // the last tab: nothing further
    EXPECT_TRUE(moves().isEmpty());
    EXPECT_EQ(s->getNextDPT(), QString());
    EXPECT_EQ(s->getPrevDPT(), QStringLiteral("+1dpt"));
    // Three steps back pass 236015 and 210657 before the step's distance, so only the last of the
    // collected moves is compared.
    for (int i = 0; i < 3; ++i) p->dptMinus();
    EXPECT_EQ(moves().last(), stepDistance);  // back on "fern"
    EXPECT_TRUE(p->chart->isEnabled());

    // Same or better at +0.5 dpt moves on to +1 dpt.
    p->dptPlus();
    // Drops the move to +0.5 dpt, leaving the one that the answer itself causes.
    sent();
    const int updatesBefore = window.updates;
    // The answers are keyed by dioptre as a double. The lookup works because 0.5, 1 and 1.5 are
    // exact in binary.
    p->answers.value(0.5)->betterBox->click();
    EXPECT_EQ(p->currentDptIndex(), 2);
    EXPECT_EQ(moves(), QStringList{moveTo(236015)});
    EXPECT_EQ(p->resultState(), TestGUI::Failed);
    // Compared with the count taken just before the click, because earlier tab changes may have
    // updated the buttons as well.
    EXPECT_GT(window.updates, updatesBefore);
    EXPECT_TRUE(s->modified);

    // The worse box of the same widget takes the other one's tick away.
    HyperopiaTestWidget* half = p->answers.value(0.5);
    // With the tick for "better" gone, the one remaining answer is "worse", and the verdict turns
    // from suspect back to normal. The grade is thus worked out from the present ticks and not
    // kept from the first answer.
    half->worseBox->click();
    EXPECT_FALSE(half->betterBox->isChecked());
    EXPECT_TRUE(half->isWorse());
    EXPECT_EQ(p->resultText(), QStringLiteral("normalsichtig"));

    // On +1.5 dpt a suspect answer selects nothing further.
    p->dptPlus();
    // The state is now worse at +0.5, nothing at +1 and better at +1.5, which grades as suspect.
    p->answers.value(1.5)->betterBox->click();
    EXPECT_EQ(p->currentDptIndex(), 3);
    EXPECT_EQ(p->resultState(), TestGUI::Failed);

    // The caller owns the returned element. All three dioptre steps are written in rising order,
    // the unanswered +1 dpt included, and Index holds the current tab, so a stored exam can reopen
    // where it was left.
    std::unique_ptr<StructureElement> result(p->resultData(0));
    auto* steps = result->findElement(HyperopiaStepsData::tag());
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->attributeText(QStringLiteral("Index")), QStringLiteral("3"));
    ASSERT_EQ(steps->childCount(), 3);
    EXPECT_EQ(steps->child(0)->attributeText(QStringLiteral("Dpt")), QStringLiteral("0.5"));
    EXPECT_EQ(steps->child(0)->attributeText(QStringLiteral("schlechter")), QStringLiteral("1"));
    EXPECT_EQ(steps->child(2)->attributeText(QStringLiteral("besser")), QStringLiteral("1"));

    sent();
    // Clearing goes from tab 3 straight to tab 0 and sends a single move, not one for each tab in
    // between.
    p->clear();
    EXPECT_EQ(p->currentDptIndex(), 0);
    EXPECT_TRUE(p->chart->isEnabled());
    EXPECT_EQ(moves(), QStringList{stepDistance});
    EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    for (HyperopiaTestWidget* w : p->answers) {
        EXPECT_FALSE(w->betterBox->isChecked());
        EXPECT_FALSE(w->worseBox->isChecked());
    }
}

// Range 3 adds "Fernbereich", on a second line in title() and after blanks and a dash in
// resultTitle(). Range 5 adds nothing to the title.
TEST_F(HyperopiaTest, TitlesUseTheTemplatesRange) {
    auto far = build(step(eye("r")));
    EXPECT_EQ(far->stepRange, 3);
    EXPECT_EQ(far->title(), QStringLiteral("Hyperopie\nFernbereich"));
    EXPECT_EQ(far->resultTitle(), QStringLiteral("Hyperopie             -   Fernbereich"));
    EXPECT_EQ(far->testType(), 4);
    EXPECT_TRUE(far->visusButtons);
    EXPECT_FALSE(far->icon(false).isNull());
    // icon() returns a reference, so differing addresses show that the two flags select two
    // separate icons.
    EXPECT_NE(&far->icon(false), &far->icon(true));
    auto all = build(step(eye("r"), QStringLiteral("5")));
    EXPECT_EQ(all->title(), QStringLiteral("Hyperopie"));
    std::unique_ptr<StructureElement> result(far->resultData());
    EXPECT_EQ(result->attributeText(QStringLiteral("Typ")), QStringLiteral("HyperopieK"));
}

TEST_F(HyperopiaTest, TheAnswerWidget) {
    HyperopiaTestWidget w;
    w.setDioptre(1.5);
    EXPECT_EQ(w.dioptreLabel->text(), QStringLiteral("+1.5dpt"));
    EXPECT_EQ(w.betterBox->text(), QStringLiteral("gleich\n/ besser"));
    EXPECT_EQ(w.worseBox->text(), QStringLiteral("schlechter"));
    // Right-to-left layout puts the tick box to the right of its text.
    EXPECT_EQ(w.betterBox->layoutDirection(), Qt::RightToLeft);
    int changes = 0;
    QObject::connect(&w, &HyperopiaTestWidget::changed, [&changes] { ++changes; });
    // One click must give one signal, although the widget keeps two boxes in step with each other.
    w.betterBox->click();
    EXPECT_TRUE(w.isSameOrBetter());
    EXPECT_EQ(changes, 1);
    w.clear();
    EXPECT_FALSE(w.betterBox->isChecked());
    EXPECT_EQ(changes, 1);  // clearing reports nothing
    // Null stands for no stored answers and must leave the dioptre value as it was set.
    w.loadAnswers(nullptr);
    EXPECT_DOUBLE_EQ(w.dioptre(), 1.5);
}

}  // namespace
