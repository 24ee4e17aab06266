// The template path from the command line, its rebuild and the exam name.
#include <shell/ExamPath.h>

#include "ShellFixture.h"

#include <QByteArray>

#include <vector>

namespace {

// Checks how the template path is taken from the arguments, brought into a regular form and
// reduced to the exam name. The tables pair an input with the exact expected text, including odd
// inputs whose results are part of the behaviour. The last test chains the steps as they follow
// each other: fromArguments first, then rebuild on its result.
struct RebuildCase {
    const char* path;
    const char* rebuilt;
};

class PathRebuild : public ::testing::TestWithParam<RebuildCase> {};

// A path without a "vax" extension ends in a bare dot: "/Exams/G37" becomes "/Exams/G37." and the
// empty path becomes ".". Text behind "vax" in the last part is dropped, so "G37.vaxold" gives
// "G37.vax".
TEST_P(PathRebuild, KeepsOnlyTheFileNameExtension) {
    EXPECT_EQ(exampath::rebuild(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().rebuilt));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PathRebuild,
    ::testing::Values(RebuildCase{"\\Templates\\G37.vax", "\\Templates\\G37.vax"},
                      RebuildCase{"", "."},  // no argument
                      RebuildCase{"\\Exams\\G37.VAX", "\\Exams\\G37.VAX."},  // case-sensitive
                      RebuildCase{"a.vax.bak", "a.vaxbak."},
                      RebuildCase{"a.b.vax", "a.b.vax"},
                      RebuildCase{"G37.vaxold", "G37.vax"},  // a last part holding "vax" counts as the extension
                      RebuildCase{"/Exams/G37", "/Exams/G37."},
                      // A folder whose name holds "vax" is no extension.
                      RebuildCase{"/home/vaxdata/G37.vax", "/home/vaxdata/G37.vax"},
                      RebuildCase{"vax/G37.vax", "vax/G37.vax"},
                      RebuildCase{"/data/my.vaxfiles/G37.vax", "/data/my.vaxfiles/G37.vax"},
                      RebuildCase{"C:\\my.vaxdir\\G37.vax", "C:\\my.vaxdir\\G37.vax"}));
// clang-format on

struct NameCase {
    // Only the forward slash separates folders here: "\Exams\G37.vax" keeps its backslashes and
    // gives "\Exams\G37".
    const char* path;
    // With two or three dotted parts the last one goes, so "Test.neu.vax" gives "Test.neu"; with
    // four, as in "a.b.c.vax", two go and "a.b" stays.
    const char* name;
};

class ExamName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExamName, IsTheFileNameWithoutItsLastParts) {
    EXPECT_EQ(exampath::examName(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().name));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ExamName,
                         ::testing::Values(NameCase{"/Exams/G37.vax", "G37"},
                                           NameCase{"/Exams/Test.neu.vax", "Test.neu"},
                                           NameCase{"/Exams/a.b.c.vax", "a.b"},
                                           NameCase{"\\Exams\\G37.vax", "\\Exams\\G37"},
                                           NameCase{"G37", "G37"},
                                           NameCase{".", ""}));
// clang-format on

TEST(ExamArgument, BlanksComeBackAndFurtherArgumentsAreIgnored) {
    // A vertical bar in the argument stands for a blank, so "\Storage|Card" comes back as
    // "\Storage Card". The byte arrays provide the writable characters that an argv of char*
    // needs.
    QByteArray program("Mirelta_Exam"), path("\\Storage|Card\\Exams\\G37.vax"), extra("more");
    char* withPath[] = {program.data(), path.data(), extra.data(), nullptr};
    EXPECT_EQ(exampath::fromArguments(3, withPath), QStringLiteral("\\Storage Card\\Exams\\G37.vax"));
    EXPECT_EQ(exampath::rebuild(exampath::fromArguments(3, withPath)),
              QStringLiteral("\\Storage Card\\Exams\\G37.vax"));
    // With the program name alone the result is an empty string, which rebuild turns into ".".
    char* without[] = {program.data(), nullptr};
    EXPECT_EQ(exampath::fromArguments(1, without), QString());
}

}  // namespace
