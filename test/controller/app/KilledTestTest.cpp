// A test program that is killed takes what it started with it: PLINTH, its
// supervisor and tmcl-sim, and a program that left for a session of its own.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProgramStop.h"
#include "WaitUntil.h"
#include "plinth/platform/process/Processes.h"

namespace {

using Clock = std::chrono::steady_clock;

// A process by its id and start time, so that an id taken again by another
// process does not count as the one that was seen.
struct Seen {
    plinth::platform::ProcessIdentity identity;
    std::string name;  // when it was seen: a program may not have run its exec yet
};

Seen seen(pid_t pid) {
    std::string name = plinth::platform::procFile(pid, "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return {plinth::platform::identify(pid), name};
}

bool runs(const Seen& s) { return s.identity.runs(); }

std::string readLine(int fd, int timeoutMs) {
    std::string line;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    return line;
}

struct KilledCase {
    const char* name;
    const char* mode;
    std::size_t atLeast;  // processes the fixture has started by its "ready"
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.name; }

class TestProgramKilled : public ::testing::TestWithParam<KilledCase> {};

TEST_P(TestProgramKilled, LeavesNothingOfItsOwnRunning) {
    const KilledCase& c = GetParam();
    testsupport::ChildProcess fixture;
    testsupport::ChildProcess::Options run;
    run.argv = {KILLED_TEST_FIXTURE, c.mode};
    run.pipeOutput = true;
    ASSERT_TRUE(fixture.start(run));
    std::istringstream ready(readLine(fixture.output(), 90000));
    std::string word;
    ASSERT_TRUE(ready >> word && word == "ready") << "the fixture did not start what it runs";
    std::vector<Seen> started;
    for (pid_t pid; ready >> pid;) started.push_back(seen(pid));
    for (const pid_t pid : plinth::platform::descendantsOf(fixture.pid())) started.push_back(seen(pid));
    ASSERT_GE(started.size(), c.atLeast);

    ::kill(fixture.pid(), SIGKILL);
    EXPECT_EQ(-1, fixture.waitExit(20000));
    EXPECT_EQ(SIGKILL, fixture.exitSignal());
    const auto killed = Clock::now();
    auto stillRunning = [&] {
        std::string names;
        for (const Seen& s : started)
            if (runs(s)) names += " " + seen(s.identity.pid).name + " (" + std::to_string(s.identity.pid) + ")";
        return names;
    };
    // The keeper ends them at once; the bound is for a busy machine.
    const bool ended = testsupport::waitUntil([&] { return stillRunning().empty(); }, 20000);
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
    EXPECT_TRUE(ended) << "still running " << tookMs << " ms after the test program's SIGKILL:" << stillRunning();
    for (const Seen& s : started)
        if (runs(s)) ::kill(s.identity.pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Killed, TestProgramKilled,
                         ::testing::Values(KilledCase{"Plinth", "plinth", 2},
                                           KilledCase{"SupervisedPlinth", "supervised", 3},
                                           KilledCase{"ADetachedProgram", "detached", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
