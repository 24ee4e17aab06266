// What /proc tells of a process, and a hold on one that a number given to
// another process since cannot redirect.
#include <signal.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "WaitUntil.h"
#include "plinth/platform/process/Processes.h"

namespace {

using plinth::platform::ProcessHold;
using plinth::platform::ProcessStat;

struct StatCase {
    const char* name;
    const char* line;
    char state;
    pid_t parent;
    int terminal;
    unsigned long long started;
};

void PrintTo(const StatCase& c, std::ostream* out) { *out << c.name; }

class StatLine : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatLine, GivesTheFieldsAfterTheName) {
    const StatCase& c = GetParam();
    const ProcessStat s = plinth::platform::parseStat(c.line);
    EXPECT_EQ(c.state, s.state);
    if (c.state == 0) return;
    EXPECT_EQ(c.parent, s.parent);
    EXPECT_EQ(c.terminal, s.terminal);
    EXPECT_EQ(c.started, s.started);
}

// Fields 4 to 22 after the name: the parent, 7 its terminal, 22 its start.
#define FIELDS " 10 20 20 34816 20 4194560 90 0 0 0 7 3 0 0 20 0 1 0 123456 8 9 10\n"
INSTANTIATE_TEST_SUITE_P(
    Lines, StatLine,
    ::testing::Values(StatCase{"Plain", "42 (sleep) S" FIELDS, 'S', 10, 34816, 123456},
                      // A name may hold blanks and brackets, a ")" and a
                      // ") X " that looks like the end of the name among them.
                      StatCase{"NameWithBracketsAndBlanks", "42 (a) R 1 (b c) Z" FIELDS, 'Z', 10, 34816, 123456},
                      StatCase{"Cut", "42 (sleep) S 10 20", 0, 0, 0, 0}, StatCase{"Empty", "", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessHold, ReachesItsProcessUntilItIsReapedAndNoneAfter) {
    testsupport::ChildProcess child;
    testsupport::ChildProcess::Options run;
    run.argv = {"/bin/sleep", "30"};
    ASSERT_TRUE(child.start(run));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return plinth::platform::procFile(child.pid(), "comm") == "sleep\n"; }, 10000));
    const ProcessHold hold(child.pid());
    ASSERT_TRUE(hold.valid());
    EXPECT_TRUE(hold.runs());
    EXPECT_TRUE(hold.identity().runs());
    ASSERT_TRUE(hold.signal(SIGKILL));
    // Ended but not yet reaped: its number is still its own.
    ASSERT_TRUE(testsupport::waitUntil([&] { return plinth::platform::statOf(child.pid()).state == 'Z'; }, 10000));
    EXPECT_TRUE(hold.alive());
    EXPECT_FALSE(hold.runs());
    EXPECT_FALSE(hold.identity().runs());
    child.waitExit(10000);
    EXPECT_FALSE(hold.alive());
    errno = 0;
    EXPECT_FALSE(hold.signal(SIGKILL));
    EXPECT_EQ(ESRCH, errno);
}

TEST(Processes, BelowAProcessAreItsChildrenAndTheirs) {
    testsupport::ChildProcess shell;
    testsupport::ChildProcess::Options run;
    run.argv = {"/bin/sh", "-c", "sleep 30 & sleep 30; wait"};
    ASSERT_TRUE(shell.start(run));
    // The grandchildren, as this test's own descendants: the one sleep in
    // the background, the other in the foreground.
    auto sleeps = [&] {
        int found = 0;
        for (const pid_t pid : plinth::platform::descendantsOf(::getpid()))
            if (plinth::platform::statOf(pid).parent == shell.pid() &&
                plinth::platform::procFile(pid, "comm") == "sleep\n")
                ++found;
        return found;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] { return sleeps() == 2; }, 10000)) << sleeps() << " found";
}

}  // namespace
