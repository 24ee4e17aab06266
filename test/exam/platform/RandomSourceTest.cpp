// The program's 15-bit pseudo-random source and the list indices made
// from it.
#include <platform/RandomSource.h>
#include "doubles/TestPlatform.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Pins down the random numbers that the program draws, from the raw generator through the
// platform's source to the list index. Rand15 must give a fixed sequence, ScriptedRandom replaces
// it where a test needs known numbers, and randomIndex turns a drawn number into a position in a
// list.
TEST(Rand15, StartsAtSeedOneAndStaysInFifteenBits) {
    Rand15 random;
    // The well-known start of this generator from seed 1.
    EXPECT_EQ(random.next(), 41);
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
    EXPECT_EQ(random.next(), 26500);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomSource::Max);
    }
}

TEST(Rand15, EveryPlatformStartsTheSameSequence) {
    TestPlatform first;
    // Drawn before the second platform exists. If both shared one generator, the later draw would
    // be the second number, 18467, instead of 41 again.
    const int a = ExamPlatform::current().random().next();
    TestPlatform second;
    EXPECT_EQ(ExamPlatform::current().random().next(), a);
}

TEST(ScriptedRandom, RepeatsItsNumbersClamped) {
    // Out-of-range entries are clamped when drawn: -3 gives 0 and 40000 gives Max. The fourth call
    // starts over with 5, and an empty script gives 0.
    ScriptedRandom random({5, -3, 40000});
    EXPECT_EQ(random.next(), 5);
    EXPECT_EQ(random.next(), 0);
    EXPECT_EQ(random.next(), RandomSource::Max);
    EXPECT_EQ(random.next(), 5);
    EXPECT_EQ(random.calls(), 4);
    EXPECT_EQ(ScriptedRandom({}).next(), 0);
}

TEST(ScriptedRandom, ReplacesThePlatformsSource) {
    TestPlatform platform;
    ScriptedRandom random({7});
    platform.setRandom(random);
    EXPECT_EQ(ExamPlatform::current().random().next(), 7);
}

struct IndexCase {
    int r;
    int n;
    int index;
};

class RandomIndexTest : public ::testing::TestWithParam<IndexCase> {};

// The highest r must reach the last index: 32767 with n = 100000 gives 99999, where scaling by
// 32768 would stop at 99996. With n = INT_MAX a 32-bit product would overflow. An r outside the
// range ends at the first or last index, and an n of zero or less gives -1.
TEST_P(RandomIndexTest, StaysInTheList) { EXPECT_EQ(randomIndex(GetParam().r, GetParam().n), GetParam().index); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indices, RandomIndexTest,
                         ::testing::Values(IndexCase{0, 3, 0},
                                           IndexCase{32767, 3, 2},
                                           IndexCase{16384, 3, 1},
                                           IndexCase{32767, 1, 0},
                                           IndexCase{0, 1, 0},
                                           IndexCase{1, 1, 0},
                                           IndexCase{32767, 100000, 99999},
                                           IndexCase{32767, INT_MAX, INT_MAX - 1},
                                           IndexCase{-5, 4, 0},
                                           IndexCase{99999, 4, 3},
                                           IndexCase{5, 0, -1},
                                           IndexCase{5, -2, -1}));
// clang-format on

}  // namespace
