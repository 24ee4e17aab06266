// The private X servers of the tests: a number each, kept after its server
// is killed, so that another test's server never comes up on it (a test's
// own network hides the other servers' sockets, by which Xvfb alone would
// tell a number taken); and a server a test stopped stays stopped until the
// test itself ends it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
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
#include "ProgramStop.h"
#include "TempFolder.h"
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

// A socket file holds its number while a server listens on it, and no
// longer once it is gone: one killed outright (with its test) leaves its
// file behind, which Xvfb replaces.
TEST(PrivateXServer, ASocketFileHoldsItsNumberOnlyWhileAServerListens) {
    testsupport::TempDir folder("x-socket");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.file("X0");
    EXPECT_FALSE(PrivateXServer::listenedOn(path)) << "no file";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        GTEST_SKIP() << "the temporary folder's path (TMPDIR) is too long for a socket's: " << path;
    path.copy(address.sun_path, path.size());
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    EXPECT_TRUE(PrivateXServer::listenedOn(path)) << "a server that listens";
    ::close(server);
    EXPECT_FALSE(PrivateXServer::listenedOn(path)) << "the file of a server that is gone";
}

using testsupport::ProcessState;
using testsupport::stateOf;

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

// A stopped server kept by a process of its own (the keeper), the child of
// another (the leader) that leads a process group: the leader stands for
// whatever started the tests, the keeper for the test.
class StoppedServer : public ::testing::Test {
protected:
    // Whether the leader takes over the orphans of its descendants (a
    // subreaper), as a session's service manager or a terminal multiplexer
    // does.
    virtual bool underASubreaper() const { return false; }

    void SetUp() override {
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_EQ(::pipe2(report_, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go_, O_CLOEXEC), 0);
        leader_ = ::fork();
        ASSERT_GE(leader_, 0);
        if (leader_ == 0) {
            ::setpgid(0, 0);
            if (underASubreaper()) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
            ::close(report_[0]);
            ::close(go_[1]);
            if (::fork() == 0) keepAStoppedServer(report_[1], go_[0]);
            ::close(report_[1]);
            // Killed by the test; should the test go first, it goes too.
            waitForTheEnd(go_[0]);
            ::_exit(0);
        }
        ::close(report_[1]);
        report_[1] = -1;
        ::close(go_[0]);
        go_[0] = -1;
        const std::vector<long> pids = readNumbers(report_[0], 20000);
        if (pids.size() == 2) {
            keeper_ = static_cast<pid_t>(pids[0]);
            xvfb_ = static_cast<pid_t>(pids[1]);
        }
        ASSERT_GT(xvfb_, 0) << "no X server came up";
        // Only a group whose every process is stopped counts as stopped.
        ASSERT_TRUE(testsupport::waitUntil([&] { return stateOf(xvfb_).state == 'T'; }, 10000))
            << "the server did not stop";
    }

    void TearDown() override {
        endLeader();
        // The keeper ends its server and then itself, which ends the report.
        if (go_[1] >= 0) ::close(go_[1]);
        if (keeper_ > 0) {
            EXPECT_TRUE(endsWithin(report_[0], 20000)) << "the keeper did not end";
        }
        // A server left behind is no longer anyone's.
        if (xvfb_ > 0 && !gone(xvfb_)) ::kill(xvfb_, SIGKILL);
        for (const int fd : {report_[0], report_[1], go_[0]})
            if (fd >= 0) ::close(fd);
    }

    bool endLeader() {
        if (leader_ <= 0) return true;
        ::kill(leader_, SIGKILL);
        int status = 0;
        const bool ended =
            testsupport::waitUntil([&] { return ::waitpid(leader_, &status, WNOHANG) == leader_; }, 10000);
        if (ended) leader_ = -1;
        return ended;
    }

    static bool gone(pid_t pid) {
        const char state = stateOf(pid).state;
        return state == 0 || state == 'Z';
    }

    // Whether the process that took over the orphan (whose parent ended)
    // ties the orphan's group to this session still: a reaper of the
    // session's own, outside that group.
    static bool tieKept(pid_t orphan) {
        const ProcessState child = stateOf(orphan);
        const ProcessState heir = stateOf(child.parent);
        return heir.session == stateOf(::getpid()).session && heir.group != child.group;
    }

    int report_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t leader_ = -1;
    pid_t keeper_ = 0;
    pid_t xvfb_ = 0;
};

// A stopped server stays stopped whatever becomes of the process group its
// test was started in: a group that loses its last process with a parent
// elsewhere in the session (the shell or job that started the tests ends
// while they run) is continued by the kernel, with a hang-up, wherever one
// of its processes is stopped.
TEST_F(StoppedServer, StaysStoppedWhenTheTestsGroupLosesItsTieToTheSession) {
    ASSERT_TRUE(endLeader());
    const char state = stateOf(xvfb_).state;
    if (tieKept(keeper_)) GTEST_SKIP() << "the keeper's new parent is in this session: its group kept its tie";
    EXPECT_EQ(state, 'T') << "the server runs again";
}

// Out of the test's group, a server takes no signal of the terminal's with
// the test: it ends with the test, stopped or not, however the test ends.
TEST_F(StoppedServer, EndsWithTheTestThatKeptIt) {
    ::kill(keeper_, SIGKILL);
    ASSERT_TRUE(testsupport::waitUntil([&] { return gone(keeper_); }, 10000));
    keeper_ = 0;
    if (tieKept(xvfb_)) GTEST_SKIP() << "the server's new parent is in this session: its group kept its tie";
    EXPECT_TRUE(testsupport::waitUntil([&] { return gone(xvfb_); }, 10000)) << "the server outlived its test";
}

// The same where the leader is a subreaper: the server's new parent, in
// the session and out of the server's group, keeps the group's tie, so the
// kernel never continues it, and the end its test's death sends must end a
// stopped process as it is.
class StoppedServerUnderASubreaper : public StoppedServer {
protected:
    bool underASubreaper() const override { return true; }
};

TEST_F(StoppedServerUnderASubreaper, EndsWithTheTestThatKeptIt) {
    ::kill(keeper_, SIGKILL);
    ASSERT_TRUE(testsupport::waitUntil([&] { return gone(keeper_); }, 10000));
    keeper_ = 0;
    ASSERT_TRUE(tieKept(xvfb_)) << "the server's new parent is not the subreaper";
    EXPECT_TRUE(testsupport::waitUntil([&] { return gone(xvfb_); }, 10000)) << "the server outlived its test";
}

}  // namespace
