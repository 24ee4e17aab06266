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

namespace {

using Clock = std::chrono::steady_clock;

// A process by its id and start time, so that an id taken again by another
// process does not count as the one that was seen.
struct Seen {
    pid_t pid;
    std::string started;
    std::string name;  // when it was seen: a program may not have run its exec yet
};

std::string field(pid_t pid, int number) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream fields(text.substr(close + 2));
    std::string value;
    for (int i = 3; i <= number && fields >> value; ++i) {
    }
    return value;
}

Seen seen(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return {pid, field(pid, 22), name};
}

bool runs(const Seen& s) {
    const std::string state = field(s.pid, 3);
    return !state.empty() && state != "Z" && state != "X" && field(s.pid, 22) == s.started;
}

std::vector<pid_t> descendants(pid_t root) {
    std::vector<pid_t> found, parents = {root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
        for (pid_t child; children >> child;) {
            found.push_back(child);
            parents.push_back(child);
        }
    }
    return found;
}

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
    for (const pid_t pid : descendants(fixture.pid())) started.push_back(seen(pid));
    ASSERT_GE(started.size(), c.atLeast);

    ::kill(fixture.pid(), SIGKILL);
    EXPECT_EQ(-1, fixture.waitExit(20000));
    EXPECT_EQ(SIGKILL, fixture.exitSignal());
    const auto killed = Clock::now();
    auto stillRunning = [&] {
        std::string names;
        for (const Seen& s : started)
            if (runs(s)) names += " " + seen(s.pid).name + " (" + std::to_string(s.pid) + ")";
        return names;
    };
    // The keeper ends them at once; the bound is for a busy machine.
    const bool ended = testsupport::waitUntil([&] { return stillRunning().empty(); }, 20000);
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
    EXPECT_TRUE(ended) << "still running " << tookMs << " ms after the test program's SIGKILL:" << stillRunning();
    for (const Seen& s : started)
        if (runs(s)) ::kill(s.pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Killed, TestProgramKilled,
                         ::testing::Values(KilledCase{"Plinth", "plinth", 2},
                                           KilledCase{"SupervisedPlinth", "supervised", 3},
                                           KilledCase{"ADetachedProgram", "detached", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
