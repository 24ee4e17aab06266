/*
 * Checks the shared distance ranges and the selection logic a DistanceRange carries. The
 * parameterised cases compare each range with literal values, indices and names, then probe which
 * entry a given distance selects. range() hands out one shared object per number, so the tests
 * that move a selection first copy that object and change the copy. The last tests call build() on
 * fresh ranges, with lists short enough to work out by hand.
 */
#include "ModelTestSupport.h"

#include "model/GlobalRanges.h"

namespace {

struct RangeCase {
    int range;
    const char* name;
    QList<double> values;
    int defaultIndex;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RangeCase& c) { return os << "range " << c.range; }

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, BuiltFromTheMasterListEndingOnTheLargest) {
    const RangeCase& c = GetParam();
    const DistanceRange* range = GlobalRanges::range(c.range);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->name, c.name);
    // QList compares the doubles with ==, without a tolerance, so a range has to carry the master
    // values themselves and not recomputed ones.
    EXPECT_EQ(range->values, c.values);
    EXPECT_EQ(range->count(), c.values.size());
    EXPECT_EQ(range->defaultIndex, c.defaultIndex);
    EXPECT_EQ(range->currentIndex, c.defaultIndex);
}

INSTANTIATE_TEST_SUITE_P(
    All, Ranges,
    ::testing::Values(RangeCase{GlobalRanges::NoRange, "kein Bereich", {}, -1},
                      RangeCase{GlobalRanges::Near, "Nahbereich", {0.33, 0.36, 0.4, 0.44, 0.5}, 4},
                      RangeCase{GlobalRanges::Intermediate, "Zwischenbereich", {0.5, 0.55, 0.67, 0.8, 1, 1.5, 2, 3}, 7},
                      RangeCase{GlobalRanges::Far, "Fernbereich", {1, 1.5, 2, 3, 4, 5, 6, 20}, 7},
                      RangeCase{GlobalRanges::Infinity, "Unendlich", {20}, 0},
                      RangeCase{GlobalRanges::AllRanges, "Alle Bereiche", GlobalRanges::masterDistances(), 15}));

// A plain TEST can share the name with the parameterised suite, because that one is registered
// with its prefix, as All/Ranges.
TEST(Ranges, SixteenMasterDistances) {
    const QList<double> master = GlobalRanges::masterDistances();
    EXPECT_EQ(master, QList<double>({0.33, 0.36, 0.4, 0.44, 0.5, 0.55, 0.67, 0.8, 1, 1.5, 2, 3, 4, 5, 6, 20}));
    EXPECT_DOUBLE_EQ(GlobalRanges::range(GlobalRanges::AllRanges)->currentValue(), 20.0);
}

TEST(Ranges, SharedObjectPerNumberAndNoneForNumbersOutside) {
    EXPECT_EQ(GlobalRanges::range(3), GlobalRanges::range(3));
    EXPECT_NE(GlobalRanges::range(3), GlobalRanges::range(4));
    // The numbers just below and just above the valid 0 to 5, and one far outside, all end at the
    // object of NoRange.
    for (int number : {-1, 6, 42})
        EXPECT_EQ(GlobalRanges::range(number), GlobalRanges::range(GlobalRanges::NoRange)) << number;
    EXPECT_EQ(GlobalRanges::validRange(5), 5);
    EXPECT_EQ(GlobalRanges::validRange(6), 0);
    EXPECT_EQ(GlobalRanges::validRange(-3), 0);
}

struct NearestCase {
    int range;
    double distance;
    // Expected return value: true when the distance itself is in the list, as 0.5 is in Near.
    bool exact;
    int index;  // expected current index afterwards
};

std::ostream& operator<<(std::ostream& os, const NearestCase& c) {
    return os << "range " << c.range << " distance " << c.distance;
}

class SelectNearest : public ::testing::TestWithParam<NearestCase> {};

// With Far, 1.25 lies 0.25 from both 1 and 1.5; these numbers are exact in binary, so it is a true
// tie and index 0 wins. With Intermediate, 0.6 is 0.05 from 0.55 but 0.07 from 0.67, which gives
// index 1.
TEST_P(SelectNearest, SelectsTheNearestEarlierOnATie) {
    const NearestCase& c = GetParam();
    DistanceRange range = *GlobalRanges::range(c.range);  // a widget's own copy
    EXPECT_EQ(range.selectNearest(c.distance), c.exact);
    EXPECT_EQ(range.currentIndex, c.index);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Distances, SelectNearest,
    ::testing::Values(NearestCase{GlobalRanges::NoRange, 1.0, false, -1},
                      NearestCase{GlobalRanges::Intermediate, 0.6, false, 1},  // 0.55
                      NearestCase{GlobalRanges::Far, 1.25, false, 0},          // tie of 1 and 1.5
                      NearestCase{GlobalRanges::Far, 0.2, false, 0},
                      NearestCase{GlobalRanges::Far, 100.0, false, 7},
                      NearestCase{GlobalRanges::Near, 0.5, true, 4},
                      NearestCase{GlobalRanges::Near, 10.0, false, 4},
                      NearestCase{GlobalRanges::Near, 0.33, true, 0},
                      NearestCase{GlobalRanges::AllRanges, 14.0, false, 15},  // 20 is nearer than 6
                      NearestCase{GlobalRanges::AllRanges, 0.67, true, 6}));
// clang-format on

TEST(SelectNearest, CopiesLeaveTheSharedRangeAlone) {
    // selectNearest writes currentIndex, so it has to work on a copy; the shared Far range must
    // still stand at 7 afterwards.
    DistanceRange copy = *GlobalRanges::range(GlobalRanges::Far);
    copy.selectNearest(1.0);
    EXPECT_EQ(copy.currentIndex, 0);
    EXPECT_EQ(GlobalRanges::range(GlobalRanges::Far)->currentIndex, 7);
}

TEST(DistanceRange, CurrentIndexOnlyWithinTheList) {
    DistanceRange range = *GlobalRanges::range(GlobalRanges::Intermediate);
    EXPECT_TRUE(range.setCurrentIndex(2));
    EXPECT_DOUBLE_EQ(range.currentValue(), 0.67);
    EXPECT_FALSE(range.setCurrentIndex(-1));
    // count() is one past the last index. A refused index leaves the current one alone, so 2
    // survives both calls.
    EXPECT_FALSE(range.setCurrentIndex(range.count()));
    EXPECT_EQ(range.currentIndex, 2);

    DistanceRange none = *GlobalRanges::range(GlobalRanges::NoRange);
    EXPECT_FALSE(none.setCurrentIndex(0));
    EXPECT_DOUBLE_EQ(none.currentValue(), -1.0);

    // A current index outside the list has no value.
    range.currentIndex = 99;
    // currentIndex is a public field that can be set past setCurrentIndex, so currentValue has to
    // check the bounds itself.
    EXPECT_DOUBLE_EQ(range.currentValue(), -1.0);
}

TEST(DistanceRange, NewRangeIsEmpty) {
    const DistanceRange range;
    EXPECT_TRUE(range.name.isEmpty());
    EXPECT_EQ(range.count(), 0);
    EXPECT_EQ(range.defaultIndex, -1);
    EXPECT_EQ(range.currentIndex, -1);
    EXPECT_DOUBLE_EQ(range.currentValue(), -1.0);
}

TEST(DistanceRange, BuildSortsFiltersAndFindsTheDefault) {
    DistanceRange range;
    // Both limits are inclusive: 0.4, 0.5 and 20 drop out of 1 to 6, while 1 and 6 stay. The
    // default 2 is looked up after sorting, hence index 1.
    range.build({6, 0.5, 20, 2, 1, 0.4}, 1.0, 6.0, 2);
    EXPECT_EQ(range.values, QList<double>({1, 2, 6}));
    EXPECT_EQ(range.defaultIndex, 1);
    EXPECT_EQ(range.currentIndex, 1);

    // Without the default distance in the list both indices go to the end.
    range.build({6, 1, 2}, 0.0, 20.0, 5);
    // 5 is not in {1, 2, 6}, so the last index, 2, is taken. Building again replaces the earlier
    // list and indices.
    EXPECT_EQ(range.defaultIndex, 2);
    EXPECT_EQ(range.currentIndex, 2);

    // No distance lies within 7 to 8. The indices must fall back to -1 and not keep the 2 of the
    // build before.
    range.build({6, 1, 2}, 7.0, 8.0, 5);
    EXPECT_EQ(range.count(), 0);
    EXPECT_EQ(range.defaultIndex, -1);
    EXPECT_EQ(range.currentIndex, -1);
}

}  // namespace
