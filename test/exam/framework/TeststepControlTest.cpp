// The step control bar: its range over all distances, its bounds for
// carrying a distance on, the spectacle type, and the lock after an entry.
#include "FrameworkFixture.h"

#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceWidget.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace frameworktest;

namespace {

// One distance in metres and the answers expected for ranges 1, 2 and 3. The ranges overlap at
// their edges, so several flags can be true at once: 0.5 belongs to near and intermediate, 3.0 to
// intermediate and far, while 6.5 and 20.0 belong to none.
struct InRangeCase {
    double distance;
    bool near, intermediate, far;
};

class InRangeTest : public FrameworkFixture, public ::testing::WithParamInterface<InRangeCase> {};

TEST_P(InRangeTest, TheBarsOwnBoundsInclusive) {
    const InRangeCase& c = GetParam();
    TeststepControl bar(true, true, 0);
    // Indexed by range number. Range 0 stands for no range, and 4 and 5 lie past the far range, so
    // these three must refuse the distance. For 0.5 the row reads false, true, true, false, false,
    // false.
    const bool expected[6] = {false, c.near, c.intermediate, c.far, false, false};
    for (int range = 0; range < 6; ++range) {
        // The same bar goes through all six ranges, so each call has to replace the bounds of the
        // one before; 6.0 is accepted at range 3 and must be refused again at 4.
        bar.setRange(range);
        EXPECT_EQ(bar.isDistanceInRange(c.distance), expected[range]) << "range " << range;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Distances, InRangeTest,
                         ::testing::Values(InRangeCase{0.33, true, false, false},
                                           InRangeCase{0.5, true, true, false},
                                           InRangeCase{0.55, false, true, false},
                                           InRangeCase{1.5, false, true, false},
                                           InRangeCase{3.0, false, true, true},
                                           InRangeCase{6.0, false, false, true},
                                           InRangeCase{6.5, false, false, false},
                                           InRangeCase{20.0, false, false, false}),
                         [](const ::testing::TestParamInfo<InRangeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // decimal point is replaced: 0.33 gives Metres0_33 and 3.0 gives
                             // Metres3.
                             return "Metres" + QString::number(info.param.distance).replace('.', '_').toStdString();
                         });
// clang-format on

class TeststepControlTest : public FrameworkFixture {};

TEST_F(TeststepControlTest, StartsWithoutRangeShowingInfinity) {
    TeststepControl bar(true, true, 0);
    EXPECT_EQ(bar.range(), 0);
    // Without a range the distance is -1.0, the value that goes with the text for infinity, so
    // callers must not take it for metres.
    EXPECT_DOUBLE_EQ(bar.distance(), -1.0);
    EXPECT_EQ(bar.distanceWidget->distanceText(), QStringLiteral("unendlich"));
    EXPECT_EQ(bar.glasses(), 0);
}

TEST_F(TeststepControlTest, ARangeListsAllSixteenDistances) {
    TeststepControl bar(true, true, 0);
    bar.setRange(1);
    EXPECT_EQ(bar.range(), 1);
    EXPECT_EQ(bar.distanceWidget->distance_slider->minimum(), 0);
    // The slider runs over list positions, not metres, hence 0 to 15 for sixteen distances.
    EXPECT_EQ(bar.distanceWidget->distance_slider->maximum(), 15);
    EXPECT_TRUE(bar.distanceWidget->restrictToRange);
    // Far entries are selectable on a near step's bar.
    bar.setDistance(6.0, GlobalRanges::Near);
    EXPECT_DOUBLE_EQ(bar.distance(), 6.0);
}

TEST_F(TeststepControlTest, TheSameSpectacleTypeIsNotReportedAgain) {
    TeststepControl bar(true, true, 0);
    QSignalSpy spy(&bar, &TeststepControl::glassesChanged);
    // The bar already stands at 0, so this call changes nothing and must stay silent.
    bar.setGlasses(0);
    EXPECT_EQ(spy.count(), 0);
    bar.setGlasses(3);
    ASSERT_EQ(spy.count(), 1);
    // The setter takes a plain number, but the signal carries the enum value.
    EXPECT_EQ(spy.at(0).at(0).value<GlassesWidget::Glasses>(), GlassesWidget::TrifocalGlasses);
    // A number outside the known types falls back to 0 instead of leaving the 3 set before.
    bar.setGlasses(11);
    EXPECT_EQ(bar.glasses(), 0);
}

TEST_F(TeststepControlTest, ALockedBarChangesOnlyItsSelection) {
    TeststepControl bar(true, true, 0);
    bar.setRange(2);
    bar.setDistance(1.0, GlobalRanges::Intermediate);
    // Attached after the first setDistance, so the spy counts only what happens while the bar is
    // locked.
    QSignalSpy spy(&bar, &TeststepControl::distanceChanged);
    bar.disableSettings();
    bar.setDistance(2.0, GlobalRanges::Intermediate);
    EXPECT_DOUBLE_EQ(bar.distance(), 2.0);
    // Text and slider stay at 1 although distance() already answers 2: under the lock the
    // selection and its display differ on purpose.
    EXPECT_EQ(bar.distanceWidget->distanceText(), QStringLiteral("1"));
    // The slider's value is an index, so it is looked up in the list to get metres.
    EXPECT_EQ(bar.distanceWidget->distances.values.at(bar.distanceWidget->distance_slider->value()), 1.0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(bar.distanceWidget->symbol_near->isEnabled());

    bar.enableSettings();
    EXPECT_TRUE(bar.distanceWidget->distance_slider->isEnabled());
}

TEST_F(TeststepControlTest, TheDistanceIsPassedOnWithoutItsRange) {
    TeststepControl bar(true, true, 0);
    bar.setRange(3);
    QSignalSpy spy(&bar, &TeststepControl::distanceChanged);
    bar.setDistance(5.0, GlobalRanges::Far);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 5.0);
}

TEST_F(TeststepControlTest, TheSelectorsGoWithTheBarUnlessTakenAndDestroyed) {
    // A QPointer turns null when its object is destroyed, which lets the test look at both widgets
    // after the bar is gone.
    QPointer<DistanceWidget> distance;
    QPointer<GlassesWidget> glasses;
    {
        TeststepControl bar(true, true, 0);
        distance = bar.distanceWidget;
        glasses = bar.glassesWidget;
        // The bar's destructor then runs with one selector already deleted. It must cope with that
        // and still destroy the other, which nobody took.
        delete bar.glassesWidget.data();  // as a main window destroying what it took
    }
    EXPECT_TRUE(distance.isNull());
    EXPECT_TRUE(glasses.isNull());
}

}  // namespace
