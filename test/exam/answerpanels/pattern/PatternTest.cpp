// The shared pattern of the answer-panel steps: titles, result Typ, enter
// bodies and the occluder they lead to, icon pairs, answer boxes and their
// clear idioms, the single-panel element and the panels' language rule.
#include "AnswerFixture.h"

#include "answerpanels/pattern/AnswerBoxes.h"
#include "answerpanels/pattern/AnswerStep.h"
#include "framework/steps/Occluder.h"
#include "answerpanels/pattern/PanelParts.h"
#include "answerpanels/pattern/StepIcons.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace answertest;
using frameworktest::FakePanel;

namespace {

// The smallest concrete step: it supplies the name and icon the base leaves open and takes
// everything else from the shape, so each test varies one shape value at a time.
class ProbeStep : public pattern::AnswerStep {
public:
    ProbeStep(StructureElement* data, const pattern::StepShape& shape) : AnswerStep(data, shape) {}
    const QIcon& icon(bool) override { return noIcon; }
    QString name() override { return QStringLiteral("Probe"); }
    // icon() returns a reference, so the empty icon has to live as long as the step.
    QIcon noIcon;
};

// A step whose result separator differs, as some tests' steps have.
class WideProbeStep : public ProbeStep {
public:
    using ProbeStep::ProbeStep;

protected:
    // Six spaces before the dash and three after it, so "Probe" with range 3 becomes "Probe      -
    // Fernbereich" in the result title. The normal title does not use the separator.
    QString resultSeparator() const override { return QStringLiteral("      -   "); }
};

// Result Typ, test type and enter body. The manual and binocular-filter flags that may follow are
// left out here.
const pattern::StepShape kPlain{"Probe", 9, pattern::EnterBody::A};

class PatternTest : public AnswerFixture {
protected:
    // Owns the parsed template; what stepElement() hands out is a borrowed pointer into it.
    std::unique_ptr<StructureElement> tree;
    StructureElement* stepElement(int range, const QString& children = QString()) {
        tree = parseXml(stepXml(QStringLiteral("Probe"), children, range));
        return tree.get();
    }
};

// ---------------------------------------------------------------- titles

struct TitleCase {
    int range;
    const char* title;
    const char* resultTitle;
    // The result title of the step with the wider separator; its normal title is expected to equal
    // `title`.
    const char* wideResultTitle;
};

// Range 5 adds nothing to the name, while 3, 1 and 0 add their text, so a range of 0 still shows
// up as "kein Bereich". title() puts the range on a second line after a space; resultTitle() keeps
// one line and joins the parts with resultSeparator().
TEST_F(PatternTest, TitlesCarryTheRangeUnlessItIsEveryRange) {
    const TitleCase cases[] = {
        {5, "Probe", "Probe", "Probe"},
        {3, "Probe \nFernbereich", "Probe   -   Fernbereich", "Probe      -   Fernbereich"},
        {1, "Probe \nNahbereich", "Probe   -   Nahbereich", "Probe      -   Nahbereich"},
        {0, "Probe \nkein Bereich", "Probe   -   kein Bereich", "Probe      -   kein Bereich"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.range);
        ProbeStep step(stepElement(c.range), kPlain);
        WideProbeStep wide(stepElement(c.range), kPlain);
        EXPECT_EQ(step.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(step.resultTitle(), QString::fromUtf8(c.resultTitle));
        EXPECT_EQ(wide.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(wide.resultTitle(), QString::fromUtf8(c.wideResultTitle));
    }
}

// The three sources are told apart by their values: the step's name and the template's Typ are
// both "Probe", so "Duochrom" can only come from the shape, while range 3 comes from the template.
// The caller owns the returned element, hence the unique_ptr.
TEST_F(PatternTest, ResultElementIsANewStepElementWithTheTestsTyp) {
    ProbeStep step(stepElement(3), {"Duochrom", 9, pattern::EnterBody::A});
    std::unique_ptr<StructureElement> result(step.resultData());
    auto* data = dynamic_cast<TestStepData*>(result.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typ(), QStringLiteral("Duochrom"));
    EXPECT_EQ(data->range(), 3);
    EXPECT_EQ(step.testType(), 9);
}

// ---------------------------------------------------------------- enter

struct EnterCase {
    const char* what;
    pattern::EnterBody body;
    // The ring's state before the step is entered. With the ring already off, the link queues no
    // second SWITCH_LIGHTS 00.
    bool ringOn;
    bool ledsEnabled;
    // The complete queue after enter(), in order; an additional command fails the case too.
    QStringList expected;
};

// googletest finds this overload by the argument's type and prints the case's text instead of its
// raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.what; }

// Each case on a link of its own: the link remembers the filter and the
// ring it sent last.
class EnterBodyTest : public PatternTest, public testing::WithParamInterface<EnterCase> {};

// SCREENSAVER is expected for body B alone, ahead of the ring command, and only while the LEDs are
// enabled; with them disabled the ring is still switched off. Bodies A and C queue the same
// commands and differ in keepOccluder. The filter is 00 throughout because the panel is for both
// eyes and no flag is set.
TEST_P(EnterBodyTest, SwitchesTheRingOffAndShowsTheScreensaverBeforeThePanel) {
    const EnterCase& c = GetParam();
    // Set before the ring is switched, so the whole setup runs under the case's LED setting.
    link->ledsEnabled = c.ledsEnabled;
    link->switchLights(c.ringOn);
    ProbeStep step(stepElement(0), {"Probe", 9, c.body});
    auto* panel = new FakePanel;
    step.addGUI(panel, Eyes::Both);
    // Throws away what the setup queued; otherwise the exact comparison below would also see the
    // ring command from above.
    sent();
    step.enter();
    EXPECT_EQ(sent(), c.expected);
    EXPECT_EQ(panel->enters, 1);
    EXPECT_EQ(step.keepOccluder, c.body == pattern::EnterBody::C);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, EnterBodyTest,
    testing::Values(
        EnterCase{"A, ring on", pattern::EnterBody::A, true, true, {"SWITCH_LIGHTS 00", "SET_FILTER 00"}},
        EnterCase{"A, ring off", pattern::EnterBody::A, false, true, {"SET_FILTER 00"}},
        EnterCase{
            "B, ring on", pattern::EnterBody::B, true, true, {"SCREENSAVER", "SWITCH_LIGHTS 00", "SET_FILTER 00"}},
        EnterCase{"B, LEDs disabled", pattern::EnterBody::B, true, false, {"SWITCH_LIGHTS 00", "SET_FILTER 00"}},
        EnterCase{"C, ring on", pattern::EnterBody::C, true, true, {"SWITCH_LIGHTS 00", "SET_FILTER 00"}}));

// With no panel there is no eye to occlude, so exactly two commands are left: the ring, then the
// display. A SET_FILTER here would break the count.
TEST_F(PatternTest, AStepWithoutPanelsStillSwitchesTheRingAndMovesTheDisplay) {
    ringOn();
    ProbeStep step(stepElement(3), kPlain);
    // Starts the display at 0, so that going to the distance of range 3 takes a real move.
    link->moveDisplay(0);
    sent();
    step.enter();
    const QStringList commands = sent();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0], QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_TRUE(commands[1].startsWith(QStringLiteral("MOVE_DISPLAY"))) << commands[1].toStdString();
}

// Manual steps never move the display at enter, whatever their range.
TEST_F(PatternTest, AManualStepDoesNotMoveTheDisplay) {
    // The last value is the manual flag. Range 3 is the one that does move the display for the
    // non-manual step in the test above, so the flag is what makes the difference.
    ProbeStep step(stepElement(3), {"Probe", 2, pattern::EnterBody::B, true});
    step.addGUI(new FakePanel, Eyes::Right);
    link->moveDisplay(0);
    sent();
    step.enter();
    const QStringList commands = sent();
    // Without this check an enter() that queued nothing would pass the loop below unnoticed.
    EXPECT_FALSE(commands.isEmpty());
    for (const QString& command : commands) EXPECT_FALSE(command.startsWith(QStringLiteral("MOVE_DISPLAY")));
}

struct OccluderCase {
    // 0 is the right eye, 1 the left and 2 both.
    int eye;
    bool manual;
    pattern::EnterBody body;
    bool binocularFilter;
    // The filter position expected both from the rule and in the queued command.
    int position;
};

void PrintTo(const OccluderCase& c, std::ostream* os) {
    *os << "eye " << c.eye << " manual " << c.manual << " body " << static_cast<int>(c.body) << " binocular "
        << c.binocularFilter;
}

// The rows show the rule: a non-manual step gives 1, 3 and 0 for right, left and both eyes. The
// binocular filter changes only the both-eyes value, from 0 to 2. A manual step gives 0 for every
// eye, except with body C, where the non-manual values 1, 3 and 0 return.
class OccluderTest : public PatternTest, public testing::WithParamInterface<OccluderCase> {};

// The step's enter sets the occluder the rule names, for every flag the
// answer-panel steps combine.
TEST_P(OccluderTest, EnterSetsTheOccluderOfTheFlags) {
    const OccluderCase& c = GetParam();
    // Body C is what the rule takes as its variant flag; it matters for the manual rows.
    const bool variant = c.body == pattern::EnterBody::C;
    // Checks the rule by itself first, so a failure shows whether the rule or the step's use of it
    // is off.
    EXPECT_EQ(Occluder::position(c.eye, c.manual, variant, c.binocularFilter), c.position);
    // The link remembers its last filter and no row expects 7, so the step's own position is a
    // change in each row and gets queued.
    link->setFilter(7);
    ProbeStep step(stepElement(0), {"Probe", 9, c.body, c.manual, c.binocularFilter});
    step.addGUI(new FakePanel, c.eye);
    sent();
    step.enter();
    const QStringList commands = sent();
    ASSERT_FALSE(commands.isEmpty());
    // The position is written as two hex digits, so 3 reads "SET_FILTER 03". It is compared with
    // the last command because the ring and screensaver come before the filter.
    EXPECT_EQ(commands.last(), QStringLiteral("SET_FILTER %1").arg(c.position, 2, 16, QLatin1Char('0')));
}

using pattern::EnterBody;
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flags, OccluderTest,
    testing::Values(OccluderCase{0, false, EnterBody::A, false, 1},
                    OccluderCase{1, false, EnterBody::A, false, 3},
                    OccluderCase{2, false, EnterBody::A, false, 0},
                    OccluderCase{0, true, EnterBody::B, false, 0},
                    OccluderCase{1, true, EnterBody::B, false, 0},
                    OccluderCase{2, true, EnterBody::B, false, 0},
                    OccluderCase{0, true, EnterBody::C, false, 1},
                    OccluderCase{1, true, EnterBody::C, false, 3},
                    OccluderCase{2, true, EnterBody::C, false, 0},
                    OccluderCase{0, false, EnterBody::A, true, 1},
                    OccluderCase{1, false, EnterBody::A, true, 3},
                    OccluderCase{2, false, EnterBody::A, true, 2}));
// clang-format on

// ---------------------------------------------------------------- icons

TEST(StepIconsTest, BothIconsAreLoadedAtTheFirstRequestAndKept) {
    // Constructing the pair loads nothing; the first icon() call, for either state, loads both.
    // Callers hold references, so later requests must return the same two objects, which is why
    // addresses are compared.
    pattern::StepIcons icons(QStringLiteral(":/guiImages/duochrome.png"),
                             QStringLiteral(":/guiImages/duochrome_ok.png"));
    EXPECT_FALSE(icons.loaded());
    const QIcon& done = icons.icon(true);
    EXPECT_TRUE(icons.loaded());
    const QIcon& plain = icons.icon(false);
    EXPECT_NE(&done, &plain);
    EXPECT_EQ(&icons.icon(true), &done);
    EXPECT_EQ(&icons.icon(false), &plain);
    EXPECT_FALSE(plain.isNull());
    EXPECT_FALSE(done.isNull());
    // Different cache keys show that the two states do not share one picture.
    EXPECT_NE(plain.cacheKey(), done.cacheKey());
}

// ---------------------------------------------------------------- answer boxes

TEST(AnswerBoxesTest, AnAnswerBoxActsAsARadioButtonWithTheAnswerPictures) {
    // The parent owns the boxes made with new and deletes them when the test ends.
    QWidget parent;
    auto* box = new QCheckBox(QStringLiteral("Ja"), &parent);
    pattern::styleAnswerBox(box, 12);
    EXPECT_TRUE(box->autoExclusive());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(box->font().pointSize(), 12);
    EXPECT_TRUE(box->styleSheet().contains(
        QStringLiteral("indicator:unchecked {image: url(:/ZentraLocal/Resources/guiImages/TestGui/Test_VNOK.png);}")));
    EXPECT_TRUE(box->styleSheet().contains(
        QStringLiteral("indicator:checked {image: url(:/ZentraLocal/Resources/guiImages/TestGui/Test_VOK.png);}")));

    auto* line = new QCheckBox(&parent);
    const QFont before = line->font();
    // A point size of 0 leaves the font as it was, and the Line indicator takes the Test_H
    // pictures in place of the Test_V ones.
    pattern::styleAnswerBox(line, 0, pattern::Indicator::Line);
    EXPECT_EQ(line->font(), before);
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("Test_HNOK.png")));
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("Test_HOK.png")));
}

// Qt refuses to uncheck the checked button of an auto-exclusive set, so uncheckAll has to lift the
// exclusivity for a moment and then put it back.
TEST(AnswerBoxesTest, UncheckAllClearsAutoExclusiveBoxesAndKeepsThemExclusive) {
    QWidget parent;
    auto* yes = new QCheckBox(&parent);
    auto* no = new QCheckBox(&parent);
    pattern::styleAnswerBox(yes, 12);
    pattern::styleAnswerBox(no, 12);
    yes->setChecked(true);
    // The idiom exists because this has no effect:
    yes->setChecked(false);
    ASSERT_TRUE(yes->isChecked());

    // Attached after the box was checked, so the count covers only the clearing.
    QSignalSpy toggled(yes, &QCheckBox::toggled);
    pattern::uncheckAll({yes, no});
    EXPECT_FALSE(yes->isChecked());
    EXPECT_FALSE(no->isChecked());
    // Listeners hear of the clearing exactly once: signals are not blocked, and no toggling back
    // and forth takes place.
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(yes->autoExclusive());
    EXPECT_TRUE(no->autoExclusive());
    // Proves the exclusivity by behaviour and not just by its flag: checking the second box must
    // clear the first.
    yes->setChecked(true);
    no->setChecked(true);
    EXPECT_FALSE(yes->isChecked());
}

// An exclusive QButtonGroup does not let its checked button be unchecked directly. Moving the
// check to a box nobody sees empties the visible answers while the group still has a checked
// button.
TEST(AnswerBoxesTest, UncheckIntoHiddenLeavesTheGroupOnTheInvisibleBox) {
    QWidget parent;
    auto* yes = new QCheckBox(&parent);
    auto* no = new QCheckBox(&parent);
    auto* hidden = new QCheckBox(&parent);
    hidden->hide();
    QButtonGroup group;
    group.setExclusive(true);
    for (QCheckBox* box : {yes, no, hidden}) group.addButton(box);
    no->setChecked(true);

    pattern::uncheckIntoHidden({yes, no}, hidden);
    EXPECT_FALSE(yes->isChecked());
    EXPECT_FALSE(no->isChecked());
    EXPECT_TRUE(hidden->isChecked());
    EXPECT_EQ(group.checkedButton(), hidden);
}

// ---------------------------------------------------------------- panel parts

struct SingleCase {
    const char* what;
    const char* children;
    bool found;
    // The eye mode expected afterwards, as text; not looked at when no element is found.
    const char* eyeAfter;
};

// Only the child at index 0 counts: with a Fusions element first, the Dog element behind it is not
// searched for and the result is null. A missing, empty or unknown eye text ends up as both eyes,
// while a valid "r" stays.
TEST_F(PatternTest, TheSinglePanelElementIsChildZeroWithAnUnsetEyeMadeBoth) {
    const SingleCase cases[] = {
        {"unset eye", "<Dog TestOK=\"1\"/>", true, "b"},
        {"empty eye", "<Dog Augenmodus=\"\"/>", true, "b"},
        {"right eye kept", "<Dog Augenmodus=\"r\"/>", true, "r"},
        {"unknown text", "<Dog Augenmodus=\"x\"/>", true, "b"},
        {"other class first", "<Fusions Augenmodus=\"b\"/><Dog Augenmodus=\"b\"/>", false, ""},
        {"no children", "", false, ""},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.what);
        StructureElement* step = stepElement(0, QString::fromUtf8(c.children));
        DogConfigData* config = pattern::singlePanelConfig<DogConfigData>(step);
        ASSERT_EQ(config != nullptr, c.found);
        if (config) {
            EXPECT_EQ(config->eyeMode(), Eyes::modeFromText(QString::fromUtf8(c.eyeAfter)));
        }
    }
    // A null step is allowed and gives a null element.
    EXPECT_EQ(pattern::singlePanelConfig<DogConfigData>(nullptr), nullptr);
}

TEST_F(PatternTest, OnlyFrancaisIsTheFrenchLayout) {
    // Before any language has been set the answer is no.
    EXPECT_FALSE(pattern::frenchLayout());
    // clang-format off
    const std::pair<const char*, bool> cases[] = {
        {"Francais", true},
        {"Deutsch", false},
        {"English", false},
        {"francais", false},
        {"", false},
    };
    // clang-format on
    for (const auto& [value, french] : cases) {
        SCOPED_TRACE(value);
        // The answer follows the setting from one pass to the next, so it may not be remembered
        // from the first call.
        platform.setSetting(QStringLiteral("language"), QString::fromLatin1(value));
        EXPECT_EQ(pattern::frenchLayout(), french);
    }
}

// Only the file name is passed in; the "images/" folder is put in front before sending.
TEST_F(PatternTest, APanelsPictureIsSentAsItsPathWithoutTerminator) {
    FakePanel panel;
    pattern::sendPanelPicture(panel, QStringLiteral("DOG_test.png"));
    const QStringList commands = sent();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(pictureOf(commands[0]), QStringLiteral("images/DOG_test.png"));
    const QByteArray packet = lastPacket();
    // 32 bytes of header and the 19 characters of "images/DOG_test.png" (7 for the folder, 12 for
    // the name). A terminating zero would make it 20.
    EXPECT_EQ(packet.size(), 32 + 19);
    EXPECT_FALSE(packet.mid(32).contains('\0'));
}

}  // namespace
