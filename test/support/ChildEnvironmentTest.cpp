// The environment a test gives a child: a variable set is replaced, never
// given twice, whatever this process's own environment holds.
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildEnvironment.h"
#include "ChildProcess.h"

extern char** environ;

namespace {

using testsupport::ChildEnvironment;
using Entries = std::vector<std::string>;

struct EditCase {
    const char* name;
    ChildEnvironment (*edit)();
    Entries expected;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ChildEnvironmentEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ChildEnvironmentEdits, HoldEachNameOnce) { EXPECT_EQ(GetParam().expected, GetParam().edit().entries()); }

INSTANTIATE_TEST_SUITE_P(
    Edits, ChildEnvironmentEdits,
    ::testing::Values(
        EditCase{"SetReplacesWhereItStands",
                 [] {
                     return ChildEnvironment{"A=1", "B=2"}.set("A", "3");
                 },
                 {"A=3", "B=2"}},
        EditCase{"ALaterEntryOfANameReplacesTheEarlier",
                 [] {
                     return ChildEnvironment{"A=1", "B=2", "A=x=y"};
                 },
                 {"A=x=y", "B=2"}},
        EditCase{"ANewNameComesLast", [] { return ChildEnvironment{"A=1"}.set("B", ""); }, {"A=1", "B="}},
        EditCase{"AnEntryWithoutAValueIsEmpty", [] { return ChildEnvironment{}.set("A"); }, {"A="}},
        EditCase{"UnsetTakesTheNameAlone",
                 [] {
                     return ChildEnvironment{"AB=1", "A=2", "B=3"}.unset("A");
                 },
                 {"AB=1", "B=3"}},
        EditCase{"UnsetStartingWithTakesEveryNameOfThePrefix",
                 [] {
                     return ChildEnvironment{"PLINTH_A=1", "XPLINTH_B=2", "PLINTH_=3"}.unsetStartingWith("PLINTH_");
                 },
                 {"XPLINTH_B=2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An environment that holds a name twice (as one built by appending did)
// is read as getenv reads it: the first counts, and a set replaces it.
TEST(ChildEnvironmentInherited, KeepsTheFirstOfANameAndReplacesIt) {
    std::string a = "MIRELTA_ENV_TEST=first", b = "OTHER=1", c = "MIRELTA_ENV_TEST=second";
    char* twice[] = {a.data(), b.data(), c.data(), nullptr};
    char** saved = environ;
    environ = twice;
    ChildEnvironment inherited = ChildEnvironment::inherited();
    environ = saved;
    EXPECT_EQ((Entries{"MIRELTA_ENV_TEST=first", "OTHER=1"}), inherited.entries());
    inherited.set("MIRELTA_ENV_TEST", "mine");
    EXPECT_EQ((Entries{"MIRELTA_ENV_TEST=mine", "OTHER=1"}), inherited.entries());
}

// What the child sees: the test's value, once, where this process has one
// of its own (a user's TMPDIR), and the keeper's mark, once.
TEST(ChildEnvironmentInherited, TheChildSeesTheTestsValueOnce) {
    ::setenv("MIRELTA_ENV_TEST", "the user's", 1);
    testsupport::ChildProcess child;
    testsupport::ChildProcess::Options run;
    run.argv = {"/usr/bin/env"};
    run.environment = ChildEnvironment::inherited().set("MIRELTA_ENV_TEST", "the test's");
    run.pipeOutput = true;
    ASSERT_TRUE(child.start(run));
    std::string said;
    char chunk[4096];
    for (ssize_t n; (n = ::read(child.output(), chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(n));
    EXPECT_EQ(0, child.waitExit(20000));
    ::unsetenv("MIRELTA_ENV_TEST");
    int ours = 0, marks = 0;
    std::size_t at = 0;
    for (std::size_t end; (end = said.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = said.substr(at, end - at);
        if (line.rfind("MIRELTA_ENV_TEST=", 0) == 0) {
            ++ours;
            EXPECT_EQ("MIRELTA_ENV_TEST=the test's", line);
        }
        marks += line.rfind("MIRELTA_TEST_KEPT_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(1, ours) << said;
    EXPECT_GE(marks, 1) << said;
}

}  // namespace
