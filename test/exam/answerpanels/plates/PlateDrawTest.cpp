// Which plates a panel shows: a sorted pool whole, an unsorted one drawn by
// the eye and the program's 15-bit random source.
#include "PlatesFixture.h"

#include "answerpanels/plates/PlateDraw.h"

#include "model/ChartElements.h"

#include <gtest/gtest.h>

using namespace platetest;

namespace {

// One row is a pool, a request and the expected draw. randomCalls is checked beside the plates,
// because a draw that takes a number too many would shift the later ones while perhaps still
// showing the right plates.
struct DrawCase {
    const char* name;
    int poolSize;
    int count;
    bool sorted;
    int eye;
    // Handed to ScriptedRandom in this order. The list may be shorter than the calls made:
    // MoreThanThePoolDrawsEachOnce scripts one number and expects two calls.
    QList<int> random;
    // Pool positions of the drawn plates, in showing order.
    QList<int> drawn;
    int randomCalls;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class PlateDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PlateDrawTest, DrawsThePlatesToShow) {
    const DrawCase& c = GetParam();
    QStringList ids;
    // Each Id is the plate's pool position as text, so the toInt() below turns a drawn plate
    // straight back into its position.
    for (int i = 0; i < c.poolSize; ++i) ids.append(QString::number(i));
    const auto tree = parseXml(poolXml(ids, c.count, c.sorted));
    ScriptedRandom random(c.random);
    // The root is the Bildgruppen element; the draw works on its first child, the Bildgruppe that
    // carries count and order.
    const QList<PictureData*> plates = PlateDraw::draw(tree->child(0), c.eye, random);
    QList<int> drawn;
    for (const PictureData* plate : plates) drawn.append(plate->id().toInt());
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(random.calls(), c.randomCalls);
}

// The numbers fit an index of r * left / 32768 into the plates still undrawn. In
// BothEyesStartWithTheThird the eye takes 2, leaving 0, 1 and 3; 16384 * 3 / 32768 is 1, which is
// position 1. With nine wanted from three, the last plate left still costs a random number, hence
// two calls. A sorted pool ignores count and eye and takes no number.
INSTANTIATE_TEST_SUITE_P(Pools, PlateDrawTest,
                         ::testing::Values(
                             // The first plate by the eye, the second from the rest: r = 32767
                             // takes the last one left, r = 0 the first.
                             DrawCase{"RightEyeStartsWithTheFirst", 4, 2, false, 0, {32767}, {0, 3}, 1},
                             DrawCase{"LeftEyeStartsWithTheSecond", 4, 2, false, 1, {0}, {1, 0}, 1},
                             DrawCase{"BothEyesStartWithTheThird", 4, 2, false, 2, {16384}, {2, 1}, 1},
                             DrawCase{"TheEyesPickIsLimitedToTheLast", 2, 2, false, 2, {0}, {1, 0}, 1},
                             DrawCase{"NoEyeDrawsTheFirstAtRandomToo", 4, 2, false, 3, {32767, 0}, {3, 0}, 2},
                             DrawCase{"MoreThanThePoolDrawsEachOnce", 3, 9, false, 0, {0}, {0, 1, 2}, 2},
                             DrawCase{"NoneToDraw", 3, 0, false, 0, {0}, {}, 0},
                             DrawCase{"AnEmptyPoolGivesNothing", 0, 3, false, 0, {0}, {}, 0},
                             DrawCase{"SortedTakesAllInOrder", 4, 2, true, 1, {0}, {0, 1, 2, 3}, 0}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// The Symbols element between the two pictures is skipped and leaves no gap, so b is plate 1. A
// Bild passed in place of a group, or a null element, gives an empty list.
TEST(PlateDraw, OnlyPicturesOfAPictureGroupArePlates) {
    const auto tree =
        parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Sortiert=\"1\"><Bild Id=\"a\"/><Symbols/>"
                                "<Bild Id=\"b\"/></Bildgruppe><Bild Id=\"c\"/></Bildgruppen>"));
    ScriptedRandom random({0});
    const QList<PictureData*> plates = PlateDraw::draw(tree->child(0), 0, random);
    ASSERT_EQ(plates.size(), 2);
    EXPECT_EQ(plates[1]->id(), QStringLiteral("b"));
    EXPECT_TRUE(PlateDraw::draw(tree->child(1), 0, random).isEmpty());
    EXPECT_TRUE(PlateDraw::draw(nullptr, 0, random).isEmpty());
}

// The valid range is 0 to count - 1: 7 of 3 becomes 2 and -2 becomes 0. An empty list has no valid
// index and gives 0, so a caller still has to check for an empty list before using the result.
struct ClampCase {
    int index;
    int count;
    int clamped;
};

class PlateIndexTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(PlateIndexTest, AStoredIndexNamesAPlateOfTheList) {
    EXPECT_EQ(PlateDraw::clampIndex(GetParam().index, GetParam().count), GetParam().clamped);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indexes, PlateIndexTest,
                         ::testing::Values(ClampCase{1, 3, 1},
                                           ClampCase{7, 3, 2},
                                           ClampCase{-2, 3, 0},
                                           ClampCase{0, 0, 0},
                                           ClampCase{5, 0, 0}));
// clang-format on

}  // namespace
