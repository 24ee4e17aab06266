// The sample exam's chart steps in the window: the control groups each kind
// of step gets, and the dioptre buttons of the hyperopia step.
#include "ShellFixture.h"

#include "charts/acuity/AcuityTestStep.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestGUI.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "framework/images/GuiImages.h"
#include "framework/images/ImageCache.h"
#include "framework/sequence/SequenceResultWidget.h"

#include <QTableWidget>

#include <functional>

using namespace shelltest;

namespace {

// Loads the full sample exam into a new window for each test and checks which control groups,
// icons and dioptre buttons the window offers for the step on show. A test reaches its step
// through showFirst, which searches the window's steps with an isA predicate and emits the result
// table's double-click signal, as a user would from the results page. It then reads the window's
// controls or the current panel, and may click on from there.
class SampleExam : public ShellFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take the window and
    // its steps as given.
    void SetUp() override {
        makeWindow();
        ASSERT_TRUE(window->openExam(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax")));
    }

    // Shows the first step for which `is` holds; false when there is none.
    bool showFirst(const std::function<bool(TestStep*)>& is) {
        // Leaves out the first and last entries, which have no row in the result table. The step
        // at index 3 is therefore row 2.
        for (int index = 1; index < window->steps.size() - 1; ++index) {
            if (!is(window->steps.at(index))) continue;
            // The callers read the window as soon as this returns, so they depend on the step
            // being switched within the emit.
            emit window->resultsStep->table->cellDoubleClicked(index - 1, 0);
            return true;
        }
        return false;
    }

    bool visible(QWidget* widget) const { return widget->isVisibleTo(window.get()); }
};

// Also true for classes derived from Step, and false for a null step. Each instance is a plain
// function, which fits both GroupCase::is and the std::function of showFirst.
template <class Step>
bool isA(TestStep* step) {
    return dynamic_cast<Step*>(step) != nullptr;
}

struct GroupCase {
    const char* name;
    bool (*is)(TestStep*);
    bool visusGroup;
    bool pictureCounter;
    bool dioptreGroup;
};

class ControlGroupsOf : public SampleExam, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ControlGroupsOf, FollowTheKindOfStep) {
    // Fails when the sample has no step of this kind, so a changed template cannot leave a case
    // untested.
    ASSERT_TRUE(showFirst(GetParam().is));
    EXPECT_EQ(visible(window->ui.qfVisusMinus), GetParam().visusGroup);
    EXPECT_EQ(visible(window->ui.qfVisusPlus), GetParam().visusGroup);
    EXPECT_EQ(visible(window->ui.qfDptPlus), GetParam().dioptreGroup);
    EXPECT_EQ(visible(window->ui.lbTest_PicCount), GetParam().pictureCounter);
    EXPECT_TRUE(visible(window->ui.lbEyeMode));  // step controls
}

// The sample's charts have more than one visus page and one picture each.
INSTANTIATE_TEST_SUITE_P(Steps, ControlGroupsOf,
                         ::testing::Values(GroupCase{"Acuity", isA<AcuityTestStep>, true, false, false},
                                           GroupCase{"Accommodation", isA<AkkomoTestStep>, true, false, false},
                                           GroupCase{"Contrast", isA<ContrastTestStep>, true, false, false},
                                           GroupCase{"Glare", isA<GlareTestStep>, true, false, false},
                                           GroupCase{"Hyperopia", isA<HyperopiaTestStep>, true, false, true},
                                           GroupCase{"Stereo", isA<StereopsisTestStep>, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleExam, ContrastStepsShowTheLanguagesIcons) {
    ASSERT_TRUE(showFirst(isA<ContrastTestStep>));
    EXPECT_EQ(window->visusPlusIconPath, QStringLiteral(":/ZentraLocal/Resources/guiImages/TestGui/Icon_KPlus.png"));
    EXPECT_TRUE(window->ui.pbTest_VisusPLUS->text().isEmpty());
    const QIcon* contrastPlus = imageCache->icon(window->visusPlusIconPath);
    ASSERT_NE(contrastPlus, nullptr);
    // Copies of a QIcon keep its cacheKey, so equal keys show that the button carries the cached
    // icon, with no pixels compared.
    EXPECT_EQ(window->ui.pbTest_VisusPLUS->icon().cacheKey(), contrastPlus->cacheKey());
    // An acuity step brings the visus icons back.
    ASSERT_TRUE(showFirst(isA<AcuityTestStep>));
    const QIcon* visusPlus = imageCache->icon(GuiImages::path(QStringLiteral("TestGui/Icon_VPlus.png")));
    ASSERT_NE(visusPlus, nullptr);
    EXPECT_EQ(window->ui.pbTest_VisusPLUS->icon().cacheKey(), visusPlus->cacheKey());
}

TEST_F(SampleExam, TheDioptreButtonsStopAtTheFirstAndLastLens) {
    ASSERT_TRUE(showFirst(isA<HyperopiaTestStep>));
    auto* panel = qobject_cast<HyperopiaTestGUI*>(window->currentStep->currentPanel);
    ASSERT_NE(panel, nullptr);
    const int lenses = panel->getTestVisusCount();
    // With a single lens there would be nothing to step to, and the index lenses - 2 expected
    // below would be negative.
    ASSERT_GT(lenses, 1);
    EXPECT_FALSE(visible(window->ui.pbTest_DptMinus));
    EXPECT_TRUE(visible(window->ui.pbTest_DptPlus));
    EXPECT_EQ(window->ui.pbTest_DptPlus->text(), window->currentStep->getNextDPT());
    // Starts at lens 0 and clicks lenses - 1 times: with 4 lenses, 3 clicks lead to index 3, where
    // plus disappears. One click on minus then gives index 2 and brings plus back.
    for (int i = 1; i < lenses; ++i) window->ui.pbTest_DptPlus->click();
    EXPECT_EQ(panel->currentDptIndex(), lenses - 1);
    EXPECT_FALSE(visible(window->ui.pbTest_DptPlus));
    EXPECT_TRUE(visible(window->ui.pbTest_DptMinus));
    window->ui.pbTest_DptMinus->click();
    EXPECT_EQ(panel->currentDptIndex(), lenses - 2);
    EXPECT_TRUE(visible(window->ui.pbTest_DptPlus));
}

TEST_F(SampleExam, DioptreButtonsDoNothingOnOtherSteps) {
    ASSERT_TRUE(showFirst(isA<AcuityTestStep>));
    // Discards what showing the step has sent, so the check below sees only what the two slots
    // send.
    sent();
    // Called directly, because the dioptre group is hidden on this step and offers no button to
    // click.
    window->slotDptPlus();
    window->slotDptMinus();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(visible(window->ui.qfDptPlus));
}

TEST_F(SampleExam, LeavingTheHyperopiaStepPutsTheVisusFramesBack) {
    // Taken before the hyperopia step is shown, as the reference for the positions that leaving it
    // must restore.
    const QRect minus = window->ui.qfVisusMinus->geometry();
    const QRect plus = window->ui.qfVisusPlus->geometry();
    ASSERT_TRUE(showFirst(isA<HyperopiaTestStep>));
    window->ShowNextTest();
    // Hyperopia steps may follow one another, and the frames are due back only after the last of
    // them. The index check ends the loop at the results page if no other step comes.
    while (window->currentIndex < window->steps.size() - 1 && isA<HyperopiaTestStep>(window->currentStep))
        window->ShowNextTest();
    EXPECT_EQ(window->ui.qfVisusMinus->geometry(), minus);
    EXPECT_EQ(window->ui.qfVisusPlus->geometry(), plus);
}

}  // namespace
