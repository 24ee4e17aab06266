// What private-run promises every test: a pseudo-terminal of one test is
// out of reach of every other. Another test (here a second program started
// through private-run) that opens this test's terminal by its path, as a
// test reopening its own pulled cable does once the kernel has handed the
// number on, must not land in this test's line.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

// Bytes waiting on fd now (no waiting).
std::string pending(int fd) {
    std::string got;
    char buffer[64];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

TEST(PrivateRun, AnotherTestCannotReachThisTestsTerminalByItsPath) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string path = ::ptsname(master);
    const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    // This test itself reaches its terminal by the path: the check sees a write.
    const int again = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(again, 0);
    ASSERT_EQ(::write(again, "own", 3), 3);
    ::close(again);
    EXPECT_EQ(pending(master), "own");

    testsupport::ChildProcess other;
    testsupport::ChildProcess::Options run;
    run.argv = {PRIVATE_RUN_BINARY, "--", "/bin/sh", "-c", "printf other > " + path};
    ASSERT_TRUE(other.start(run));
    other.waitExit(10000);
    // Whatever the other test wrote is in the line by now.
    EXPECT_EQ(pending(master), "");
    ::close(slave);
    ::close(master);
}

}  // namespace
