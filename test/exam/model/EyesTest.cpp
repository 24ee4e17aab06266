/*
 * Checks the conversions between eye codes, mode letters, examination orders and display names.
 * Codes 0, 1 and 2 mean right, left and both. The order tests hold the two lookup directions
 * against each other and against the table, and the remaining tests cover values outside the valid
 * ranges, where each function has a fixed fallback.
 */
#include "ModelTestSupport.h"

#include "model/Eyes.h"

#include <array>
#include <limits>

namespace {

struct ModeTextCase {
    const char* text;
    int eye;
};

// The quotes make the empty text and the one with a leading space recognisable in the test output.
std::ostream& operator<<(std::ostream& os, const ModeTextCase& c) { return os << '"' << c.text << '"'; }

class EyeModeFromText : public ::testing::TestWithParam<ModeTextCase> {};

TEST_P(EyeModeFromText, ExactLowerCaseLetters) {
    EXPECT_EQ(Eyes::modeFromText(QString::fromUtf8(GetParam().text)), GetParam().eye);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, EyeModeFromText,
                         ::testing::Values(ModeTextCase{"r", 0},
                                           ModeTextCase{"l", 1},
                                           ModeTextCase{"b", 2},
                                           ModeTextCase{"R", 3},
                                           ModeTextCase{"L", 3},
                                           ModeTextCase{"", 3},
                                           ModeTextCase{"none", 3},
                                           ModeTextCase{"rl", 3},
                                           ModeTextCase{" r", 3}));
// clang-format on

TEST(EyeModeText, WrittenAndReadBack) {
    EXPECT_EQ(Eyes::modeText(0), "r");
    EXPECT_EQ(Eyes::modeText(1), "l");
    EXPECT_EQ(Eyes::modeText(2), "b");
    EXPECT_EQ(Eyes::modeText(3), "none");
    // Codes outside 0 to 2 share one text, which is why the round trip below cannot restore them.
    EXPECT_EQ(Eyes::modeText(-1), "none");
    // Codes 0 to 2 survive the round trip; every other one becomes 3.
    for (int eye : {-5, -1, 0, 1, 2, 3, 4, 99})
        EXPECT_EQ(Eyes::modeFromText(Eyes::modeText(eye)), eye >= 0 && eye <= 2 ? eye : 3) << eye;
}

// Each order as the eyes it visits, first to last.
class EyeOrder : public ::testing::TestWithParam<std::pair<int, std::array<int, 3>>> {};

TEST_P(EyeOrder, VisitsTheEyesInTurn) {
    const int order = GetParam().first;
    const std::array<int, 3> visits = GetParam().second;
    for (int position = 0; position < 3; ++position) {
        const int eye = visits[position];
        // Position to eye and eye to position must be inverse to each other. Order 1 visits left,
        // both, right, so its table row, indexed by eye, is 2, 0, 1.
        EXPECT_EQ(Eyes::eyeAtPosition(order, position), eye) << "position " << position;
        EXPECT_EQ(Eyes::positionOfEye(order, eye), position) << "eye " << eye;
        EXPECT_EQ(eyeOrderTable[order][eye], position);
    }
    EXPECT_EQ(Eyes::eyeAtPosition(order, 3), Eyes::NoEye);
    EXPECT_EQ(Eyes::eyeAtPosition(order, -1), Eyes::NoEye);
}

// The six rows are all the permutations of three eyes, so no order is left untested.
INSTANTIATE_TEST_SUITE_P(Orders, EyeOrder,
                         ::testing::Values(std::make_pair(0, std::array<int, 3>{Eyes::Right, Eyes::Left, Eyes::Both}),
                                           std::make_pair(1, std::array<int, 3>{Eyes::Left, Eyes::Both, Eyes::Right}),
                                           std::make_pair(2, std::array<int, 3>{Eyes::Both, Eyes::Right, Eyes::Left}),
                                           std::make_pair(3, std::array<int, 3>{Eyes::Both, Eyes::Left, Eyes::Right}),
                                           std::make_pair(4, std::array<int, 3>{Eyes::Left, Eyes::Right, Eyes::Both}),
                                           std::make_pair(5, std::array<int, 3>{Eyes::Right, Eyes::Both, Eyes::Left})));

TEST(EyeOrderOutsideTheTable, OrderCountsAsZeroEyeHasNoPosition) {
    // An unknown order behaves as order 0, in which position and eye code are equal. The smallest
    // int checks that negative values are caught before they index the table.
    for (int order : {-1, 6, 1000, std::numeric_limits<int>::min()}) {
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Eyes::eyeAtPosition(order, p), p) << "order " << order;
        for (int e = 0; e < 3; ++e) EXPECT_EQ(Eyes::positionOfEye(order, e), e) << "order " << order;
    }
    // Order 1 is valid here, so the result comes from the eye alone: a bad eye is reported and not
    // replaced.
    for (int eye : {-1, 3, 7}) EXPECT_EQ(Eyes::positionOfEye(1, eye), Eyes::NoEye) << "eye " << eye;
}

TEST(EyeNames, GermanNamesSharedAndFallingBackToNone) {
    EXPECT_EQ(Eyes::eyeName(0), "Rechts");
    EXPECT_EQ(Eyes::eyeName(1), "Links");
    EXPECT_EQ(Eyes::eyeName(2), "Binokular");
    EXPECT_EQ(Eyes::eyeName(3), "Kein");
    EXPECT_EQ(Eyes::eyeName(7), "Kein");
    EXPECT_EQ(Eyes::eyeName(-1), "Kein");
    // Compares addresses: repeated calls must return a reference to the same string, not to a new
    // one.
    EXPECT_EQ(&Eyes::eyeName(1), &Eyes::eyeName(1));
}

}  // namespace
