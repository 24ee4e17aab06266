// The picture path of DISPLAY_IMAGE and the names it refuses.
#include "devicelink/link/DisplayImagePath.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* label;
    QString name;
    // Compared byte for byte in Latin-1, so an umlaut counts as one byte: Ü is 0xDC.
    const char* path;  // nullptr: refused
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// Carries no state; forName is called without an object, and each case depends on its name alone.
class DisplayImagePathTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayImagePathTest, BuildsOrRefuses) {
    const auto path = DisplayImagePath::forName(GetParam().name);
    // A null path in the case means that forName must return no value at all, not an empty path.
    if (GetParam().path == nullptr) {
        EXPECT_FALSE(path.has_value());
    } else {
        // Must be an ASSERT: reading an empty optional on the next line would be undefined, so the
        // test has to stop here.
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, QByteArray(GetParam().path));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayImagePathTest,
    ::testing::Values(NameCase{"Plain", QStringLiteral("landolt.png"), "images/landolt.png"},
                      NameCase{"SymbolFile", QStringLiteral("DOG_test.png-info"), "images/DOG_test.png"},
                      NameCase{"SymbolFileAnyCase", QStringLiteral("A.PNG-INFO"), "images/A.png"},
                      NameCase{"EverySymbolSuffix", QStringLiteral("a.png-info.Png-Info"), "images/a.png.png"},
                      NameCase{"Latin1", QStringLiteral("Übung.png"), "images/\xDC" "bung.png"},
                      NameCase{"TooLong", QString(478, QLatin1Char('a')), nullptr},
                      NameCase{"Empty", QString(), nullptr},
                      NameCase{"Slash", QStringLiteral("sub/a.png"), nullptr},
                      NameCase{"Backslash", QStringLiteral("sub\\a.png"), nullptr},
                      NameCase{"Absolute", QStringLiteral("/etc/passwd"), nullptr},
                      NameCase{"DotDot", QStringLiteral(".."), nullptr},
                      NameCase{"DotDotInside", QStringLiteral("a..png"), nullptr},
                      NameCase{"Nul", QString::fromUtf8("a\0.png", 6), nullptr},
                      NameCase{"OutsideLatin1", QStringLiteral("\u0100.png"), nullptr},
                      NameCase{"OutsideBmp", QString::fromUtf8("\xF0\x9F\x98\x80.png"), nullptr}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST(DisplayImagePath, LongestNameFillsTheLimit) {
    // The limit covers the whole path: the prefix "images/" takes 7 bytes, and 477 letters bring
    // it to 484, exactly kMaxPathBytes. The TooLong case above has one letter more and is refused,
    // so the two tests together pin the limit from both sides.
    const auto path = DisplayImagePath::forName(QString(477, QLatin1Char('a')));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), DisplayImagePath::kMaxPathBytes);
}

}  // namespace
