/*
 * Pins the rules by which attribute texts become numbers, flags, results, marks, distances and
 * positions, and how values are written as text. Each reader runs over a table of texts and
 * expected values, so a new case is one more row; textOf turns a row's C string into the QString
 * the reader gets. The readers differ above all in what they make of empty, absent or malformed
 * text, which may be 0, false or -1, so one cannot stand in for another. Writers have their own
 * tests, because several texts can read as the same value while only one is written.
 */
#include "ModelTestSupport.h"
#include "model/ValueText.h"


using namespace ValueText;

namespace {

// One row of a reader table. The value type is a parameter so that the int, bool and double suites
// share the struct and its printer.
template <typename Value>
struct ReadCase {
    const char* text;  // null stands for an absent attribute
    Value expected;
};

// Keeps absent and empty apart: nullptr gives a null QString, "" an empty one that is not null.
// The tables list both, so a reader that handled only one of them would fail.
QString textOf(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// GoogleTest uses this to show the row of a failing case. It has to replace a null text, because
// streaming a null char pointer is not allowed.
template <typename Value>
std::ostream& operator<<(std::ostream& os, const ReadCase<Value>& c) {
    return os << (c.text ? c.text : "<absent>");
}

// ---- integer ----

class IntegerReading : public ::testing::TestWithParam<ReadCase<int>> {};

// The whole text has to be a decimal int, apart from spaces around it: " 7 " reads as 7, but "1.5"
// is not cut to 1 and "0x10" is not 16. 2147483648 is one more than a 32-bit int can hold and
// gives 0 instead of wrapping round.
TEST_P(IntegerReading, ReadsDecimalOrZero) { EXPECT_EQ(readInteger(textOf(GetParam().text)), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, IntegerReading,
                         ::testing::Values(ReadCase<int>{nullptr, 0},
                                           ReadCase<int>{"", 0},
                                           ReadCase<int>{"12", 12},
                                           ReadCase<int>{"-3", -3},
                                           ReadCase<int>{"abc", 0},
                                           ReadCase<int>{"1.5", 0},
                                           ReadCase<int>{"0x10", 0},
                                           ReadCase<int>{" 7 ", 7},
                                           ReadCase<int>{"2147483648", 0}));
// clang-format on

TEST(IntegerWriting, StoresDecimalDigits) {
    EXPECT_EQ(writeInteger(-3), "-3");
    EXPECT_EQ(writeInteger(12), "12");
    // Zero is written out as a digit, so a stored 0 stays distinct from an absent attribute,
    // although readInteger returns 0 for both.
    EXPECT_EQ(writeInteger(0), "0");
}

// ---- flag ----

class FlagReading : public ::testing::TestWithParam<ReadCase<bool>> {};

// The number decides, not the word: "true" and "abc" are no numbers and read as false, while "2"
// and "-1" read as true.
TEST_P(FlagReading, TrueForEveryNonZeroNumber) { EXPECT_EQ(readFlag(textOf(GetParam().text)), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FlagReading,
                         ::testing::Values(ReadCase<bool>{"1", true},
                                           ReadCase<bool>{"0", false},
                                           ReadCase<bool>{"", false},
                                           ReadCase<bool>{nullptr, false},
                                           ReadCase<bool>{"abc", false},
                                           ReadCase<bool>{"2", true},
                                           ReadCase<bool>{"-1", true},
                                           ReadCase<bool>{"true", false}));
// clang-format on

TEST(FlagWriting, StoresOneOrZero) {
    // Writing narrows what reading accepts. A flag stored as "2" or "-1" reads as true and is
    // written back as "1".
    EXPECT_EQ(writeFlag(true), "1");
    EXPECT_EQ(writeFlag(false), "0");
}

// ---- result ----

class ResultReading : public ::testing::TestWithParam<ReadCase<int>> {};

// The text itself has to match, not its numeric value: "01" and " 1" give -1, although readInteger
// skips spaces around a number. Everything else in the table, including "2" and absent text, is
// undecided as well.
TEST_P(ResultReading, OnlyExactOneAndZeroAreDecided) {
    EXPECT_EQ(readResult(textOf(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ResultReading,
                         ::testing::Values(ReadCase<int>{"1", 1},
                                           ReadCase<int>{"0", 0},
                                           ReadCase<int>{"", -1},
                                           ReadCase<int>{nullptr, -1},
                                           ReadCase<int>{"-1", -1},
                                           ReadCase<int>{"none", -1},
                                           ReadCase<int>{"01", -1},
                                           ReadCase<int>{" 1", -1},
                                           ReadCase<int>{"2", -1}));
// clang-format on

struct WriteIntCase {
    int value;
    const char* expected;
};

class ResultWriting : public ::testing::TestWithParam<WriteIntCase> {};

// Values other than 1 and 0 become "-1" before they are stored: 2, 5 and -7 all lose their number.
// A caller that needs to keep such a number has to use writeInteger.
TEST_P(ResultWriting, StoresOneZeroOrMinusOne) { EXPECT_EQ(writeResult(GetParam().value), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ResultWriting,
                         ::testing::Values(WriteIntCase{1, "1"},
                                           WriteIntCase{0, "0"},
                                           WriteIntCase{-1, "-1"},
                                           WriteIntCase{2, "-1"},
                                           WriteIntCase{5, "-1"},
                                           WriteIntCase{-7, "-1"}));
// clang-format on

// ---- mark ----

class MarkReading : public ::testing::TestWithParam<ReadCase<int>> {};

// Differs from readResult on text that is neither empty nor 0 or 1: "abc" gives 0 here and -1
// there, and "2" stays 2. Only empty and absent text stand for unanswered, but a stored "-1" reads
// as the same value.
TEST_P(MarkReading, EmptyIsUnansweredOtherwiseInteger) {
    EXPECT_EQ(readMark(textOf(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, MarkReading,
                         ::testing::Values(ReadCase<int>{"", -1},
                                           ReadCase<int>{nullptr, -1},
                                           ReadCase<int>{"1", 1},
                                           ReadCase<int>{"0", 0},
                                           ReadCase<int>{"-1", -1},
                                           ReadCase<int>{"abc", 0},
                                           ReadCase<int>{"2", 2}));
// clang-format on

// ---- decimal, distance, preset distance ----

class DecimalReading : public ::testing::TestWithParam<ReadCase<double>> {};

// Only a point separates decimals; "0,5" gives 0. Exponents are accepted, so the "1e-05" that
// writeDecimal produces is in a form this reader takes.
TEST_P(DecimalReading, ReadsNumberOrZero) {
    EXPECT_DOUBLE_EQ(readDecimal(textOf(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, DecimalReading,
                         ::testing::Values(ReadCase<double>{"0.8", 0.8},
                                           ReadCase<double>{"", 0.0},
                                           ReadCase<double>{nullptr, 0.0},
                                           ReadCase<double>{"x", 0.0},
                                           ReadCase<double>{"6", 6.0},
                                           ReadCase<double>{"-2.5", -2.5},
                                           ReadCase<double>{"1e3", 1000.0},
                                           ReadCase<double>{"0,5", 0.0}));
// clang-format on

struct WriteDecimalCase {
    double value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const WriteDecimalCase& c) { return os << c.value; }

class DecimalWriting : public ::testing::TestWithParam<WriteDecimalCase> {};

// Trailing zeros are dropped, so 6.0 becomes "6". 100000 has six digits and stays plain, while
// 1234567 needs seven and becomes "1.23457e+06", which reads back as 1234570. Small values switch
// to an exponent below 0.0001. The fixed texts guard the stored format even if the comparison with
// asprintf were to change.
TEST_P(DecimalWriting, SixSignificantDigitsLikePrintfG) {
    EXPECT_EQ(writeDecimal(GetParam().value), GetParam().expected);
    // The same rule as printf's "%g".
    EXPECT_EQ(writeDecimal(GetParam().value), QString::asprintf("%g", GetParam().value));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, DecimalWriting,
                         ::testing::Values(WriteDecimalCase{0.67, "0.67"},
                                           WriteDecimalCase{6.0, "6"},
                                           WriteDecimalCase{0.4, "0.4"},
                                           WriteDecimalCase{20.0, "20"},
                                           WriteDecimalCase{1.0 / 3.0, "0.333333"},
                                           WriteDecimalCase{-2.5, "-2.5"},
                                           WriteDecimalCase{0.0, "0"},
                                           WriteDecimalCase{12.5, "12.5"},
                                           WriteDecimalCase{100000.0, "100000"},
                                           WriteDecimalCase{1234567.0, "1.23457e+06"},
                                           WriteDecimalCase{0.0001, "0.0001"},
                                           WriteDecimalCase{0.00001, "1e-05"}));
// clang-format on

class DistanceReading : public ::testing::TestWithParam<ReadCase<double>> {};

// -1 marks a missing distance, while "0" and even the unreadable "x" give 0. A caller has to test
// for a negative value, not for zero, to find out that nothing was stored.
TEST_P(DistanceReading, EmptyMeansNoDistance) {
    EXPECT_DOUBLE_EQ(readDistance(textOf(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, DistanceReading,
                         ::testing::Values(ReadCase<double>{"", -1.0},
                                           ReadCase<double>{nullptr, -1.0},
                                           ReadCase<double>{"x", 0.0},
                                           ReadCase<double>{"2", 2.0},
                                           ReadCase<double>{"0.67", 0.67},
                                           ReadCase<double>{"0", 0.0}));
// clang-format on

class PresetDistanceReading : public ::testing::TestWithParam<ReadCase<double>> {};

// The reverse of readDistance for empty text: here it gives 0, and -1 comes from "U" alone. The
// match is case-sensitive, so "u" counts as an unreadable number and gives 0. Swapping the two
// readers would turn unset into a distance of 0.
TEST_P(PresetDistanceReading, OnlyCapitalUMeansUnset) {
    EXPECT_DOUBLE_EQ(readPresetDistance(textOf(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, PresetDistanceReading,
                         ::testing::Values(ReadCase<double>{"U", -1.0},
                                           ReadCase<double>{"u", 0.0},
                                           ReadCase<double>{"", 0.0},
                                           ReadCase<double>{nullptr, 0.0},
                                           ReadCase<double>{"0.67", 0.67},
                                           ReadCase<double>{"6", 6.0}));
// clang-format on

// ---- position ----

struct PositionCase {
    // Must not be null, unlike the text of ReadCase, because the printer below streams it
    // unchecked.
    const char* text;
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& os, const PositionCase& c) { return os << c.text; }

class PositionReading : public ::testing::TestWithParam<PositionCase> {};

// The first part is x, the second y, and further parts are ignored, so "5|7|9" gives 5 and 7.
// Empty parts keep their place: "||4" has two empty parts before the 4 and gives 0 and 0. A
// missing or unreadable part reads as 0 without affecting the other one.
TEST_P(PositionReading, SplitsAtTheBar) {
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(readPositionX(text), GetParam().x);
    EXPECT_EQ(readPositionY(text), GetParam().y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, PositionReading,
                         ::testing::Values(PositionCase{"120|45", 120, 45},
                                           PositionCase{"5", 5, 0},
                                           PositionCase{"|7", 0, 7},
                                           PositionCase{"5|7|9", 5, 7},
                                           PositionCase{"", 0, 0},
                                           PositionCase{"a|b", 0, 0},
                                           PositionCase{"3|-2", 3, -2},
                                           PositionCase{"||4", 0, 0}));
// clang-format on

TEST(PositionWriting, JoinsXAndYWithABar) {
    EXPECT_EQ(writePosition(3, -2), "3|-2");
    EXPECT_EQ(writePosition(120, 45), "120|45");
    // Feeds the writer's text to the reader, so both have to agree on the bar and on y coming
    // second. With x at 0 and y at 9, mixing up the two would return 0.
    EXPECT_EQ(readPositionY(writePosition(0, 9)), 9);
}

}  // namespace
