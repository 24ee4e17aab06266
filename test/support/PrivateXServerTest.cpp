// The private X servers of the tests: a number each, kept after its server
// is killed, so that another test's server never comes up on it (a test's
// own network hides the other servers' sockets, by which Xvfb alone would
// tell a number taken); and a server a test stopped stays stopped until the
// test itself ends it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PrivateXServer.h"
#include "WaitUntil.h"

namespace {

using testsupport::PrivateXServer;

TEST(PrivateXServer, AKilledServersNumberStaysItsOwnAndCanBeTakenAgain) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    PrivateXServer first(64, 64);
    ASSERT_FALSE(first.name().empty()) << "no X server came up";
    first.kill(SIGKILL);
    PrivateXServer other(64, 64);
    ASSERT_FALSE(other.name().empty()) << "no X server came up";
    EXPECT_NE(other.name(), first.name());
    const PrivateXServer again = PrivateXServer::replacing(first, 64, 64);
    EXPECT_EQ(again.name(), first.name());
}

// What /proc tells of a process: its state letter (T when stopped), its
// parent, its process group and its session; state 0 when it is gone.
struct ProcessState {
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
};

ProcessState stateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    ProcessState s;
    const std::size_t close = text.rfind(')');  // the name may hold blanks
    if (close == std::string::npos) return s;
    std::istringstream fields(text.substr(close + 2));
    fields >> s.state >> s.parent >> s.group >> s.session;
    return fields ? s : ProcessState{};
}

// Reads a line of whole numbers from fd, waiting up to timeoutMs; empty at
// its end or the bound.
std::vector<long> readNumbers(int fd, int timeoutMs) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.empty() || line.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char c;
        if (::read(fd, &c, 1) != 1) return {};
        line += c;
    }
    std::istringstream in(line);
    std::vector<long> numbers;
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

// Blocks until every writer of fd has closed it.
void waitForTheEnd(int fd) {
    char byte;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) return;
    }
}

// Whether every writer of fd closes it within timeoutMs.
bool endsWithin(int fd, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) < 0) return false;
        char byte;
        if (p.revents && ::read(fd, &byte, 1) == 0) return true;
    }
}

void onHangUp(int) {}

// The server's keeper: a process that starts the server, stops it, says
// so (its own pid and the server's), and keeps it until told to go.
[[noreturn]] void keepAStoppedServer(int report, int go) {
    // Its group may be told to hang up as it loses its last tie to the
    // session; the keeper stays to end its server.
    struct sigaction action {};
    action.sa_handler = onHangUp;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &action, nullptr);
    {
        PrivateXServer server(64, 64);
        const pid_t xvfb = server.name().empty() ? 0 : testsupport::childNamed(::getpid(), "Xvfb");
        if (xvfb > 0) server.suspend();
        const std::string line = std::to_string(::getpid()) + " " + std::to_string(xvfb) + "\n";
        static_cast<void>(::write(report, line.data(), line.size()));
        waitForTheEnd(go);
    }
    ::_exit(0);
}

// A stopped server stays stopped whatever becomes of the process group its
// test was started in: a group that loses its last process with a parent
// elsewhere in the session (the shell or job that started the tests ends
// while they run) is continued by the kernel, with a hang-up, wherever one
// of its processes is stopped. Here the test's group is one of a process
// that is then killed, leaving the keeper and the server without a tie.
TEST(PrivateXServer, AStoppedServerStaysStoppedWhenTheTestsGroupLosesItsTieToTheSession) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    int report[2];
    int go[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t leader = ::fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        ::setpgid(0, 0);
        ::close(report[0]);
        ::close(go[1]);
        if (::fork() == 0) keepAStoppedServer(report[1], go[0]);
        ::close(report[1]);
        // Killed by the test; should the test go first, it goes too.
        waitForTheEnd(go[0]);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(go[0]);
    const std::vector<long> pids = readNumbers(report[0], 20000);
    const pid_t keeper = pids.size() == 2 ? static_cast<pid_t>(pids[0]) : 0;
    const pid_t xvfb = pids.size() == 2 ? static_cast<pid_t>(pids[1]) : 0;
    // Only a group whose every process is stopped counts as stopped.
    const bool stopped = xvfb > 0 && testsupport::waitUntil([&] { return stateOf(xvfb).state == 'T'; }, 10000);
    ::kill(leader, SIGKILL);
    int status = 0;
    const bool leaderEnded =
        testsupport::waitUntil([&] { return ::waitpid(leader, &status, WNOHANG) == leader; }, 10000);
    const ProcessState server = xvfb > 0 ? stateOf(xvfb) : ProcessState{};
    const ProcessState heir = keeper > 0 ? stateOf(stateOf(keeper).parent) : ProcessState{};
    ::close(go[1]);
    // The keeper ends its server and then itself, which ends the report.
    const bool keeperEnded = keeper > 0 && endsWithin(report[0], 20000);
    ::close(report[0]);
    ASSERT_GT(xvfb, 0) << "no X server came up";
    ASSERT_TRUE(stopped) << "the server did not stop";
    ASSERT_TRUE(leaderEnded);
    // Where the keeper's new parent is of the same session (a reaper of the
    // session's own) the keeper's group kept its tie.
    if (heir.session == stateOf(::getpid()).session && heir.group != leader)
        GTEST_SKIP() << "the keeper's new parent is in this session: its group kept its tie";
    EXPECT_EQ(server.state, 'T') << "the server runs again";
    EXPECT_TRUE(keeperEnded);
}

}  // namespace
