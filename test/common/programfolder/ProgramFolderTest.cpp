#include "programfolder/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A prefix with bin/ and, where a case asks for it, share/mirelta-exam/.
struct Case {
    const char* name;
    const char* override;  // relative to the prefix; "" for none
    const char* installed;
    bool packagedFolderExists;
    const char* expected;  // relative to the prefix
};

// Named by the case alone in the test's name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ProgramFolderOf : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramFolderOf, FollowsTheOverrideThePackageAndTheBinary) {
    const Case& c = GetParam();
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("demo/exam")));
    if (c.packagedFolderExists) {
        ASSERT_TRUE(root.mkpath(QStringLiteral("share/mirelta-exam")));
    }
    const QString override = *c.override ? root.filePath(QString::fromUtf8(c.override)) : QString();

    const QString folder =
        programfolder::resolve(override, root.filePath(QStringLiteral("bin")), QString::fromUtf8(c.installed));

    EXPECT_EQ(folder.toStdString(), QDir::cleanPath(root.filePath(QString::fromUtf8(c.expected))).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderOf,
                         ::testing::Values(Case{"BuildFolder", "", "../share/mirelta-exam", false, "bin"},
                                           Case{"Installed", "", "../share/mirelta-exam", true, "share/mirelta-exam"},
                                           Case{"OverrideBeatsThePackage", "demo/exam/", "../share/mirelta-exam", true,
                                                "demo/exam"},
                                           Case{"NoPackagedFolderNamed", "", "", true, "bin"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
