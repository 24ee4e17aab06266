// The step base: the eye walk, the filter and display commands of an
// enter, modified and done, the reset, the presets from the settings step,
// the closing keys, and the values it takes from a template.
#include "FrameworkFixture.h"

#include "framework/steps/DisplayPosition.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidget.h"

#include "model/SequenceElements.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace frameworktest;

namespace {

// The four bytes go out lowest first, each as two hex digits. The position 58512 is 0xE490, so the
// line reads MOVE_DISPLAY 90e40000.
QString positionBytes(qint32 position) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((quint32(position) >> (8 * i)) & 0xFF);
    return QStringLiteral("MOVE_DISPLAY ") + QString::fromLatin1(bytes.toHex());
}

using examtest::DebugLines;

// ---------------------------------------------------------------- eye walk

const char* const eyeLetters = "RLB";

// The visit of all three eyes for each eye order: row o of the order table
// gives each eye its position.
const QList<int> fullVisit[6] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};

struct WalkCase {
    int order;
    QList<int> eyes;   // panels, in the order they are registered
    QList<int> visit;  // expected visit
};

// GoogleTest finds PrintTo by the type of its argument, so it stands in the same namespace as
// WalkCase. Without it a failing case would print as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << "order " << c.order << " panels ";
    for (int eye : c.eyes) *os << eyeLetters[eye];
}

// Six orders times the seven non-empty sets of eyes give 42 cases. Bit n of subset stands for eye
// n: subset 5 is right and both, registered as 2, 0. With order 1 the full visit 1, 2, 0 loses eye
// 1 and becomes 2, 0.
std::vector<WalkCase> walkCases() {
    std::vector<WalkCase> cases;
    for (int order = 0; order < 6; ++order) {
        for (int subset = 1; subset < 8; ++subset) {
            WalkCase c{order, {}, {}};
            for (int eye = 2; eye >= 0; --eye)
                if (subset & (1 << eye)) c.eyes.append(eye);  // registered out of order on purpose
            for (int eye : fullVisit[order])
                if (subset & (1 << eye)) c.visit.append(eye);
            cases.push_back(c);
        }
    }
    return cases;
}

class EyeWalkTest : public FrameworkFixture, public ::testing::WithParamInterface<WalkCase> {};

// Walks to the last eye, tries to go beyond it, then walks back to the first and tries again. In
// between, the shown eye, panel and result label must agree, with the other panels and labels
// hidden.
TEST_P(EyeWalkTest, VisitsTheEyesInTheConfiguredOrderAndStopsAtTheEnds) {
    const WalkCase& c = GetParam();
    platform.setSetting(QStringLiteral("eyeorder"), c.order);
    PlainStep step;
    QMap<int, FakePanel*> panels;
    for (int eye : c.eyes) {
        panels.insert(eye, new FakePanel);
        step.addGUI(panels[eye], eye);
    }
    QWidget resultArea;
    auto* resultLayout = new QVBoxLayout(&resultArea);
    step.addResultLabels(resultLayout);

    const auto expectShown = [&](int eye) {
        EXPECT_EQ(step.currentEye, eye);
        EXPECT_EQ(step.currentPanel, panels[eye]);
        for (auto it = panels.cbegin(); it != panels.cend(); ++it) {
            // isHidden() gives the state of the widget itself. The step is not shown in this test,
            // and isVisible() would be false for the current panel too.
            EXPECT_EQ(it.value()->isHidden(), it.key() != eye) << "panel of eye " << it.key();
            EXPECT_EQ(it.value()->resultLabel->isHidden(), it.key() != eye) << "label of eye " << it.key();
        }
    };

    step.enter();
    expectShown(c.visit.first());
    EXPECT_EQ(step.firstEye, c.visit.first());
    EXPECT_TRUE(panels[c.visit.first()]->active);

    // With one eye there is nowhere to go, and a refused move leaves the panel active with its
    // label shown. This differs from the end of a longer walk below, where the refused move does
    // leave the panel.
    if (c.visit.size() == 1) {
        EXPECT_FALSE(step.nextEye());
        EXPECT_FALSE(step.previousEye());
        expectShown(c.visit.first());
        EXPECT_TRUE(panels[c.visit.first()]->active);
        return;
    }
    for (int i = 1; i < c.visit.size(); ++i) {
        ASSERT_TRUE(step.nextEye()) << "to visit " << i;
        expectShown(c.visit[i]);
    }
    const int last = c.visit.last();
    // The refused step past the end keeps currentEye but leaves the panel: it is inactive and its
    // label is hidden.
    EXPECT_FALSE(step.nextEye());
    EXPECT_EQ(step.currentEye, last);
    EXPECT_TRUE(panels[last]->resultLabel->isHidden());
    EXPECT_FALSE(panels[last]->active);

    // previousEye() still counts from the last eye although its panel has been left. With three
    // eyes the way back goes over visits 1 and 0.
    for (int i = c.visit.size() - 2; i >= 0; --i) {
        ASSERT_TRUE(step.previousEye()) << "back to visit " << i;
        expectShown(c.visit[i]);
    }
    EXPECT_FALSE(step.previousEye());
    EXPECT_EQ(step.currentEye, c.visit.first());
    for (FakePanel* panel : panels) EXPECT_GE(panel->enters, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, EyeWalkTest, ::testing::ValuesIn(walkCases()),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             // The name lists the panels in the order of registration: order 0
                             // with right and left gives Order0_LR. Cases differ in the order or
                             // in the set of eyes, so the names are unique, as GoogleTest demands.
                             std::string name = "Order" + std::to_string(info.param.order) + "_";
                             for (int eye : info.param.eyes) name += eyeLetters[eye];
                             return name;
                         });

class TestStepTest : public FrameworkFixture {};

TEST_F(TestStepTest, AStepWithoutPanelsKeepsNoEyeAndSendsNothing) {
    PlainStep step;
    step.enter();
    // Eyes run from 0 to 2; 3 stands for no eye.
    EXPECT_EQ(step.currentEye, 3);
    EXPECT_FALSE(step.nextEye());
    EXPECT_FALSE(step.previousEye());
    EXPECT_TRUE(sent().isEmpty());
}

// ---------------------------------------------------------------- filter

struct FilterCase {
    const char* name;
    int eye;
    bool manual;
    bool keepOccluder;
    bool binocular;
    const char* command;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTest : public FrameworkFixture, public ::testing::WithParamInterface<FilterCase> {};

// Right uses position 01, left 03, and both eyes 00, or 02 with the binocular flag, which has no
// effect on a single eye. A manual test puts the single eyes at 00 unless keepOccluder is set; for
// both eyes the manual flag makes no difference.
TEST_P(FilterTest, TheCurrentEyeChoosesTheFilterPosition) {
    const FilterCase& c = GetParam();
    PlainStep step;
    step.addGUI(new FakePanel, c.eye);
    step.manualTest = c.manual;
    step.keepOccluder = c.keepOccluder;
    step.binocularFilter = c.binocular;
    step.enter();
    EXPECT_EQ(sent(), QStringList{QString::fromLatin1(c.command)});
}

INSTANTIATE_TEST_SUITE_P(EyesAndFlags, FilterTest,
                         ::testing::Values(FilterCase{"Right", 0, false, false, false, "SET_FILTER 01"},
                                           FilterCase{"Left", 1, false, false, false, "SET_FILTER 03"},
                                           FilterCase{"Both", 2, false, false, false, "SET_FILTER 00"},
                                           FilterCase{"BothBinocular", 2, false, false, true, "SET_FILTER 02"},
                                           FilterCase{"RightBinocular", 0, false, false, true, "SET_FILTER 01"},
                                           FilterCase{"RightManual", 0, true, false, false, "SET_FILTER 00"},
                                           FilterCase{"LeftManual", 1, true, false, false, "SET_FILTER 00"},
                                           FilterCase{"RightManualKeepsOccluder", 0, true, true, false,
                                                      "SET_FILTER 01"},
                                           FilterCase{"LeftManualKeepsOccluder", 1, true, true, false, "SET_FILTER 03"},
                                           FilterCase{"BothManual", 2, true, true, false, "SET_FILTER 00"},
                                           FilterCase{"BothManualBinocular", 2, true, false, true, "SET_FILTER 02"}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(TestStepTest, TheSameFilterIsNotSentAgainWhenTheEyeComesBack) {
    PlainStep step;
    step.addGUI(new FakePanel, 0);
    step.addGUI(new FakePanel, 1);
    step.enter();
    ASSERT_TRUE(step.nextEye());
    // Eye 1 is current already and its filter 03 is the last one sent, so entering again adds no
    // command.
    step.setCurrentEye(1);
    step.enter();
    EXPECT_EQ(sent(), (QStringList{"SET_FILTER 01", "SET_FILTER 03"}));
}

// ---------------------------------------------------------------- display

struct PositionCase {
    const char* name;
    double metres;
    std::optional<qint32> position;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class DisplayPositionTest : public ::testing::TestWithParam<PositionCase> {};

// forDistance() has to return an empty value for zero, negative and non-finite input, and also for
// finite distances at both extremes: the largest double and 1e-300.
TEST_P(DisplayPositionTest, FormulaOrNothing) {
    EXPECT_EQ(DisplayPosition::forDistance(GetParam().metres), GetParam().position);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Distances, DisplayPositionTest,
    ::testing::Values(PositionCase{"Near033", 0.33, 31618},
                      PositionCase{"Near04", 0.4, 58512},
                      PositionCase{"Infinity20", 20.0, 182764},
                      PositionCase{"One", 1.0, 134584},
                      PositionCase{"Zero", 0.0, std::nullopt},
                      PositionCase{"Negative", -1.0, std::nullopt},
                      PositionCase{"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                      PositionCase{"PlusInfinity", std::numeric_limits<double>::infinity(), std::nullopt},
                      PositionCase{"Largest", std::numeric_limits<double>::max(), std::nullopt},
                      // A distance so small that the position leaves 32 bits.
                      PositionCase{"Tiny", 1e-300, std::nullopt}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });
// clang-format on

struct MoveCase {
    const char* name;
    double metres;
    qint32 position;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveDisplayTest : public FrameworkFixture, public ::testing::WithParamInterface<MoveCase> {};

// The link remembers the last position sent, so the second call with the same distance is dropped.
// For 0.4 the single line carries 58512.
TEST_P(MoveDisplayTest, TheDistanceBecomesOneMoveOnTheWire) {
    PlainStep step;
    step.distanceChanged(GetParam().metres);
    step.distanceChanged(GetParam().metres);
    EXPECT_EQ(sent(), QStringList{positionBytes(GetParam().position)});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Distances, MoveDisplayTest,
                         ::testing::Values(MoveCase{"Near033", 0.33, 31618},
                                           MoveCase{"Near04", 0.4, 58512},
                                           MoveCase{"Infinity20", 20.0, 182764}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TestStepTest, NoDistanceSendsNoMove) {
    PlainStep step;
    // None of these has a position, so neither a command nor a new lastDisplay may result.
    // Negative zero is listed on its own because it compares equal to 0.0 yet gives the opposite
    // infinity as a divisor.
    for (double d :
         {0.0, -1.0, -0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e-300})
        step.distanceChanged(d);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(link->lastDisplay.equals(0));
}

TEST_F(TestStepTest, EnterMovesTheDisplayToTheLoadedDistanceThenSetsTheFilter) {
    PlainStep step;
    step.addGUI(new FakePanel, 0);
    TestStepData data;
    data.setRange(1);
    data.setDistance(0.4);
    step.loadStepData(&data);
    // As after exam loading: the display is taken to stand at 0.
    link->lastDisplay = 0;
    // Discards the commands of loading, so the comparison covers the enter alone: first the move,
    // then the filter.
    sent();
    step.enter();
    EXPECT_EQ(sent(), (QStringList{positionBytes(58512), "SET_FILTER 01"}));
}

TEST_F(TestStepTest, ManualOrPanelDrivenStepsDoNotMoveTheDisplay) {
    // One round sets manualTest alone, the other panelMovesDisplay alone, so each flag has to
    // suppress the move by itself.
    for (const bool manual : {true, false}) {
        PlainStep step;
        step.addGUI(new FakePanel, 2);
        TestStepData data;
        data.setRange(3);
        data.setDistance(6.0);
        step.loadStepData(&data);
        step.manualTest = manual;
        step.panelMovesDisplay = !manual;
        link->lastDisplay = 0;
        // 4 is not among the positions 00 to 03 that the filter cases expect, so the filter
        // command goes out in both rounds. Otherwise the second round could find 00 already set
        // and send nothing.
        link->lastFilter = 4;
        sent();
        step.enter();
        EXPECT_EQ(sent(), QStringList{"SET_FILTER 00"}) << "manual " << manual;
    }
}

// 1.0 is shown as a number and keeps its unit, while 20.0 stands for infinity and hides it.
TEST_F(TestStepTest, TheUnitLabelFollowsTheShownDistance) {
    QWidget window;
    auto* unit = new QLabel(QStringLiteral("m"), &window);
    distanceUnitLabel = unit;
    PlainStep step;
    TestStepData data;
    data.setRange(2);
    data.setDistance(1.0);
    step.loadStepData(&data);
    step.enter();
    EXPECT_FALSE(unit->isHidden());
    data.setRange(3);
    data.setDistance(20.0);
    step.loadStepData(&data);
    step.enter();
    EXPECT_TRUE(unit->isHidden());
    distanceUnitLabel = nullptr;
}

// ---------------------------------------------------------------- modified, done, reset

class ModifiedTest : public FrameworkFixture {
protected:
    // The panels and the signals of the step write into one journal, so a test can check the order
    // between them and not just the counts.
    ModifiedTest() {
        right = new FakePanel(&journal, QStringLiteral("R"));
        left = new FakePanel(&journal, QStringLiteral("L"));
        step.addGUI(right, 0);
        step.addGUI(left, 1);
        QObject::connect(&step, &TestStep::stateChanged, [this] { journal.append(QStringLiteral("stateChanged")); });
        QObject::connect(&step, &TestStep::glassesChanged, [this](GlassesWidget::Glasses g) {
            journal.append(QStringLiteral("glasses %1").arg(int(g)));
        });
    }
    // Declared before step and so destroyed after it: the panels hold its address and the signal
    // handlers append to it.
    QStringList journal;
    PlainStep step;
    FakePanel* right;
    FakePanel* left;
};

// The first grade makes the step modified, even though it is Incomplete, and sends stateChanged.
// The step becomes done when neither panel is Incomplete, and Failed counts as complete. A later
// Incomplete does not take done back and sends no stateChanged, while changed follows each of the
// four grades.
TEST_F(ModifiedTest, DoneFollowsTheLastCompletePanelAndStaysSet) {
    QSignalSpy changed(&step, &TestStep::changed);
    right->grade(TestGUI::Incomplete);
    EXPECT_TRUE(step.modified);
    EXPECT_FALSE(step.done);
    EXPECT_EQ(journal, QStringList{"stateChanged"});
    // A modified step locks its distance slider; the reset unlocks it.
    EXPECT_FALSE(step.control->distanceWidget->distance_slider->isEnabled());

    right->grade(TestGUI::Passed);
    EXPECT_FALSE(step.done);
    left->grade(TestGUI::Failed);
    EXPECT_TRUE(step.done);
    EXPECT_EQ(journal, (QStringList{"stateChanged", "stateChanged"}));

    left->grade(TestGUI::Incomplete);
    EXPECT_TRUE(step.done);
    EXPECT_EQ(journal.size(), 2);
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(ModifiedTest, ResetClearsThePanelsTwiceAndReturnsToTheFirstEye) {
    step.enter();
    ASSERT_TRUE(step.nextEye());
    step.control->setGlasses(4);
    right->grade(TestGUI::Passed);
    left->grade(TestGUI::Passed);
    // A preset switches the display moves off at the link; the reset has to switch them on again.
    link->displayMovesEnabled = false;
    journal.clear();

    step.resetStep();
    // The panels are cleared before stateChanged goes out and a second time after the glasses are
    // back at 0. The list pins this order.
    EXPECT_EQ(journal, (QStringList{"clear R", "clear L", "stateChanged", "glasses 0", "clear R", "clear L"}));
    EXPECT_FALSE(step.modified);
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.currentEye, 0);
    EXPECT_EQ(step.glasses(), 0);
    EXPECT_TRUE(link->displayMovesEnabled.load());
    EXPECT_TRUE(step.control->distanceWidget->distance_slider->isEnabled());
    EXPECT_EQ(right->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(right->resultText(), QStringLiteral("unvollständig"));
}

TEST_F(ModifiedTest, ClearingAnUnmodifiedStepEmitsNothing) {
    // Started by the control bar on a step without a grade, the clearing reaches the panels once;
    // stateChanged and the glasses signal stay away because neither value changes.
    emit step.control->clearCurrentStep();
    EXPECT_EQ(journal, (QStringList{"clear R", "clear L"}));
}

TEST_F(ModifiedTest, AClearFromTheStepReachesEveryPanel) {
    emit step.clear();
    EXPECT_EQ(journal, (QStringList{"clear R", "clear L"}));
}

// ---------------------------------------------------------------- panels

TEST_F(TestStepTest, ASecondPanelForAnEyeReplacesTheFirstForGood) {
    QWidget resultArea;
    auto* resultLayout = new QVBoxLayout(&resultArea);
    PlainStep step;
    // QPointer turns null when its object is deleted, which is how the test sees that addGUI()
    // deletes the replaced panel and its label.
    QPointer<FakePanel> first = new FakePanel;
    step.addGUI(first, 0);
    step.addResultLabels(resultLayout);
    QPointer<QLabel> firstLabel = first->resultLabel.data();
    step.show();
    step.enter();
    ASSERT_TRUE(first->isVisible());

    auto* second = new FakePanel;
    step.addGUI(second, 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstLabel.isNull());
    EXPECT_EQ(step.getEyeCount(), 1);
    EXPECT_EQ(step.panels.value(0), second);
    // The replaced panel was current, so the pointer is cleared and stays null until the next
    // enter() picks the new panel.
    EXPECT_EQ(step.currentPanel, nullptr);
    EXPECT_EQ(step.panelGrid->itemAtPosition(0, 0)->widget(), second);

    step.enter();
    EXPECT_EQ(step.currentPanel, second);
    EXPECT_EQ(second->enters, 1);
    second->grade(TestGUI::Passed);
    EXPECT_TRUE(step.done);
}

TEST_F(TestStepTest, RegisteredPanelsGetTheirEyeAndTheMainWindow) {
    MainWindowStub window;
    PlainStep step;
    auto* early = new FakePanel;
    step.addGUI(early, 1);
    // The window is set between the two registrations: it has to reach a panel that is already
    // there as well as one that is added later.
    step.setMainWindow(&window);
    auto* late = new FakePanel;
    step.addGUI(late, 2);
    EXPECT_EQ(early->eye, 1);
    EXPECT_EQ(late->eye, 2);
    EXPECT_EQ(early->mainWindow, &window);
    EXPECT_EQ(late->mainWindow, &window);
    EXPECT_EQ(late->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    bool right = false, left = false, both = false;
    // The number of panels is returned, and the three flags are filled through references.
    EXPECT_EQ(step.getUseEye(right, left, both), 2);
    EXPECT_FALSE(right);
    EXPECT_TRUE(left);
    EXPECT_TRUE(both);
    // Eye 0 has no panel, which gives 3 as its state and a null text.
    EXPECT_EQ(step.resultState(0), 3);
    EXPECT_TRUE(step.resultText(0).isNull());
    EXPECT_EQ(step.resultState(1), TestGUI::Incomplete);
}

TEST_F(TestStepTest, ThePictureCounterAndTheEyeLabel) {
    QLabel counter;
    QLabel eyeLabel;
    PlainStep step;
    auto* panel = new FakePanel;
    panel->pictureCount = 4;
    panel->currentPicture = 2;
    step.addGUI(panel, 2);
    step.setPicCountInfoLabel(&counter);
    step.setEyeInfoLabel(&eyeLabel);
    // The labels are filled on enter, from the numbers that the panel holds at that moment.
    step.enter();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 4"));
    EXPECT_EQ(eyeLabel.text(), QStringLiteral("Binokular"));
}

// A panel whose answers to the visus questions are set by the test.
class VisusPanel : public FakePanel {
public:
    bool existsBiggerVisus() override { return biggerVisus; }
    bool existsSmallerVisus() override { return smallerVisus; }
    bool existsBiggerKontrast() override { return biggerKontrast; }
    bool existsSmallerKontrast() override { return smallerKontrast; }
    bool biggerVisus = true, smallerVisus = false, biggerKontrast = false, smallerKontrast = true;
};

// Visus and contrast give opposite answers. Asking for visus must show plus and hide minus, asking
// for contrast the reverse, so a step that asks the wrong pair fails.
TEST_F(TestStepTest, TheVisusButtonsAskTheCurrentPanel) {
    for (const bool contrast : {false, true}) {
        MainWindowStub window;
        PlainStep step;
        step.addGUI(new VisusPanel, 0);
        step.setMainWindow(&window);
        step.visusButtons = true;
        step.contrastButtons = contrast;
        step.enter();
        EXPECT_EQ(window.plusVisible, !contrast) << "contrast " << contrast;
        EXPECT_EQ(window.minusVisible, contrast) << "contrast " << contrast;
    }
}

// ---------------------------------------------------------------- presets

TEST_F(TestStepTest, APresetReachesAnUnmodifiedStepWithoutMovingTheDisplay) {
    PlainStep step;
    step.addGUI(new FakePanel, 0);
    TestStepData data;
    data.setRange(2);
    data.setDistance(1.0);
    step.loadStepData(&data);
    sent();

    // The preset changes the distance but switches moves off at the link, so the following enter
    // sends the filter alone.
    step.rangePresetChanged(2.0, GlobalRanges::Intermediate);
    EXPECT_DOUBLE_EQ(step.distance(), 2.0);
    EXPECT_FALSE(link->displayMovesEnabled.load());
    step.enter();
    EXPECT_EQ(sent(), QStringList{"SET_FILTER 01"});

    // A press on the distance buttons moves the display again, at once.
    step.control->distanceWidget->increment();
    EXPECT_TRUE(link->displayMovesEnabled.load());
    // The entry after 2.0 is 3.0, so the expected move is the position for 3.0. That distance has
    // a position, so the optional may be dereferenced.
    EXPECT_EQ(sent(), QStringList{positionBytes(*DisplayPosition::forDistance(3.0))});
}

// A grade protects the values of the step. A preset for its own range must be refused before it
// touches the link too, so display moves stay enabled.
TEST_F(TestStepTest, PresetsLeaveAModifiedStepAlone) {
    PlainStep step;
    auto* panel = new FakePanel;
    step.addGUI(panel, 0);
    TestStepData data;
    data.setRange(2);
    data.setDistance(1.0);
    step.loadStepData(&data);
    panel->grade(TestGUI::Passed);

    step.rangePresetChanged(2.0, GlobalRanges::Intermediate);
    step.glassesPresetChanged(GlassesWidget::ContactLenses);
    EXPECT_DOUBLE_EQ(step.distance(), 1.0);
    EXPECT_EQ(step.glasses(), 0);
    EXPECT_TRUE(link->displayMovesEnabled.load());
}

// The distance preset is for the far range and the step stands on 2, so 1.0 stays. A spectacle
// type has no range and is taken.
TEST_F(TestStepTest, APresetOfAnotherRangeIsIgnored) {
    PlainStep step;
    TestStepData data;
    data.setRange(2);
    data.setDistance(1.0);
    step.loadStepData(&data);
    step.rangePresetChanged(6.0, GlobalRanges::Far);
    EXPECT_DOUBLE_EQ(step.distance(), 1.0);
    step.glassesPresetChanged(GlassesWidget::WorkplaceGlasses);
    EXPECT_EQ(step.glasses(), 5);
}

// ---------------------------------------------------------------- template values

struct LoadCase {
    const char* name;
    int range;
    int glasses;
    int expectedRange;
    int expectedGlasses;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadStepDataTest : public FrameworkFixture, public ::testing::WithParamInterface<LoadCase> {};

// Valid ranges go up to 5 and spectacle types up to 7; a value below 0 or above the limit becomes
// 0. The two are checked apart: range 9 falls to 0 while spectacle type 1 beside it is kept.
TEST_P(LoadStepDataTest, RangeAndSpectacleTypeOutsideTheirListsReadAsNone) {
    PlainStep step;
    TestStepData data;
    data.setRange(GetParam().range);
    data.setVisualAid(GetParam().glasses);
    data.setDistance(1.0);
    data.setMod(true);
    step.loadStepData(&data);
    EXPECT_EQ(step.control->range(), GetParam().expectedRange);
    EXPECT_EQ(step.glasses(), GetParam().expectedGlasses);
    // The mod flag of the element comes back as done. Loading does not count as a change to the
    // step, so modified stays false.
    EXPECT_TRUE(step.done);
    EXPECT_FALSE(step.modified);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, LoadStepDataTest,
                         ::testing::Values(LoadCase{"InLists", 3, 5, 3, 5},
                                           LoadCase{"Last", 5, 7, 5, 7},
                                           LoadCase{"RangeTooBig", 9, 1, 0, 1},
                                           LoadCase{"RangeNegative", -2, 1, 0, 1},
                                           LoadCase{"GlassesTooBig", 2, 8, 2, 0},
                                           LoadCase{"GlassesNegative", 2, -1, 2, 0}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TestStepTest, AnElementOfAnotherClassChangesNothing) {
    PlainStep step;
    // Set to 3 first, so that a load which resets the step would show. A null element must be
    // accepted like one of another class.
    step.control->setGlasses(3);
    SettingsData other;
    step.loadStepData(&other);
    step.loadStepData(nullptr);
    EXPECT_EQ(step.glasses(), 3);
    EXPECT_EQ(step.control->range(), 0);
    EXPECT_FALSE(step.done);
}

// Values go in through loadStepData() and must come out of resultData() unchanged, with done
// stored as the mod flag. The caller owns the returned element.
TEST_F(TestStepTest, ResultDataCarriesTheControlBarAndDone) {
    PlainStep step;
    TestStepData data;
    data.setRange(3);
    data.setDistance(5.0);
    data.setVisualAid(6);
    data.setMod(true);
    step.loadStepData(&data);
    std::unique_ptr<StructureElement> result(step.resultData());
    auto* stepData = dynamic_cast<TestStepData*>(result.get());
    ASSERT_NE(stepData, nullptr);
    EXPECT_EQ(stepData->range(), 3);
    EXPECT_DOUBLE_EQ(stepData->distance(), 5.0);
    EXPECT_EQ(stepData->visualAid(), 6);
    EXPECT_TRUE(stepData->isMod());
}

struct OrderCase {
    const char* name;
    const char* value;  // null: no key
    int expected;
    // A missing key gives 0 silently; a value outside 0 to 5, or one that is not a number, gives 0
    // with one log line.
    bool logged;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class EyeOrderTest : public FrameworkFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EyeOrderTest, AnOrderOutsideTheTableReadsAsZeroAndIsLogged) {
    if (GetParam().value) platform.setSetting(QStringLiteral("eyeorder"), QString::fromLatin1(GetParam().value));
    // Has to exist before the step, which reads and reports the order while it is being built.
    DebugLines debug;
    PlainStep step;
    EXPECT_EQ(step.eyeOrder, GetParam().expected);
    EXPECT_EQ(debug.lines.filter(QStringLiteral("eyeorder")).size(), GetParam().logged ? 1 : 0);
    EXPECT_FALSE(step.firstEntryPending);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, EyeOrderTest,
                         ::testing::Values(OrderCase{"Missing", nullptr, 0, false},
                                           OrderCase{"Five", "5", 5, false},
                                           OrderCase{"Six", "6", 0, true},
                                           OrderCase{"Negative", "-1", 0, true},
                                           OrderCase{"Text", "left", 0, true}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- keys

struct KeyCase {
    const char* name;
    int key;
    bool withWindow;
    const char* shown;
    int closes;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public FrameworkFixture, public ::testing::WithParamInterface<KeyCase> {};

// The key code is shown as a decimal number in an information notice without a title, and the
// event is accepted. Escape, Alt and key code 0 also close the main window once; without a window
// the notice still appears and nothing is closed.
TEST_P(KeyTest, EveryKeyIsShownAndTheClosingKeysEndTheProgram) {
    MainWindowStub window;
    PlainStep step;
    if (GetParam().withWindow) step.setMainWindow(&window);
    QKeyEvent press(QEvent::KeyPress, GetParam().key, Qt::NoModifier);
    // sendEvent() delivers at once and leaves the event with the caller, so it can live on the
    // stack and be read afterwards.
    QCoreApplication::sendEvent(&step, &press);
    EXPECT_TRUE(press.isAccepted());
    ASSERT_EQ(platform.notifier().notices().size(), 1);
    const Notice& notice = platform.notifier().notices().first();
    EXPECT_EQ(notice.kind, Notice::Kind::information);
    EXPECT_TRUE(notice.title.isEmpty());
    EXPECT_EQ(notice.text, QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(window.closes, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Escape", Qt::Key_Escape, true, "16777216", 1},
                                           KeyCase{"Alt", Qt::Key_Alt, true, "16777251", 1},
                                           KeyCase{"Zero", 0, true, "0", 1},
                                           KeyCase{"Letter", Qt::Key_A, true, "65", 0},
                                           KeyCase{"EscapeWithoutWindow", Qt::Key_Escape, false, "16777216", 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
