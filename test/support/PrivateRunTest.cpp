// What private-run promises every test: a pseudo-terminal of one test is
// out of reach of every other. Another test (here a second program started
// through private-run) that opens this test's terminal by its path, as a
// test reopening its own pulled cable does once the kernel has handed the
// number on, must not land in this test's line. And a test asked to run
// without root's rights has none, however it is asked, nor a descriptor its
// caller opened, with close_range or without.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Descriptors.h"
#include "ProgramStop.h"
#include "TempFolder.h"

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

// How a test asks private-run for a run without root's rights: the flag by
// hand, the environment from ctest (mirelta_test's UNPRIVILEGED).
// And once where close_range is refused (a kernel before 5.9, a
// container's filter): the descriptors are closed one by one.
struct UnprivilegedCase {
    const char* name;
    bool flag;
    bool environment;
    bool withoutCloseRange;
};

void PrintTo(const UnprivilegedCase& c, std::ostream* out) { *out << c.name; }

class PrivateRunUnprivileged : public ::testing::TestWithParam<UnprivilegedCase> {};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_P(PrivateRunUnprivileged, TheProgramHasNoRootsRights) {
    const UnprivilegedCase& c = GetParam();
    testsupport::TempDir folder("private-run");
    // Open to every user, so that what the program is refused below is
    // refused by the file's own mode.
    ASSERT_EQ(0, ::chmod(folder.path().c_str(), 0755));
    const std::string closed = folder.write("closed", "x", 1);
    const std::string ownerOnly = folder.write("owner-only", "x", 1);
    const std::string readOnly = folder.write("read-only", "x", 1);
    ASSERT_FALSE(closed.empty() || ownerOnly.empty() || readOnly.empty());
    ASSERT_EQ(0, ::chmod(closed.c_str(), 0));
    ASSERT_EQ(0, ::chmod(ownerOnly.c_str(), 0600));
    ASSERT_EQ(0, ::chmod(readOnly.c_str(), 0644));

    // Not root, no capability, the request not passed on, a folder of its
    // own where the tests make theirs, and the file that grants its owner
    // nothing unread.
    std::string check =
        "test \"$(id -u)\" != 0 && grep -q '^CapEff:[[:space:]]*0*$' /proc/self/status && "
        "test -z \"${MIRELTA_UNPRIVILEGED+set}\" && own=$(mktemp -d) && rmdir \"$own\" && ! cat " +
        closed + " 2>/dev/null";
    // Nor through a descriptor its launcher's caller opened: the file only
    // its owner reads, open on descriptor 3.
    check += " && ! cat 2>/dev/null <&3";
    // Run by root, the test's files are root's: the program, a user of the
    // machine like any other, reads the one every user may read, but
    // neither reads the one only their owner may nor writes to any.
    if (::geteuid() == 0)
        check += " && cat " + readOnly + " >/dev/null && ! cat " + ownerOnly + " 2>/dev/null && ! (printf y >> " +
                 readOnly + ") 2>/dev/null";

    testsupport::ChildProcess program;
    testsupport::ChildProcess::Options run;
    run.argv = {"/bin/sh", "-c", "exec 3<\"$0\" && exec \"$@\"", ownerOnly};
    if (c.withoutCloseRange) run.argv.push_back(WITHOUT_CLOSE_RANGE_BINARY);
    run.argv.push_back(PRIVATE_RUN_BINARY);
    if (c.flag) run.argv.push_back("--unprivileged");
    run.argv.insert(run.argv.end(), {"--", "/bin/sh", "-c", check});
    if (c.environment) run.environment = testsupport::ChildEnvironment::inherited().set("MIRELTA_UNPRIVILEGED", "1");
    run.pipeOutput = true;
    ASSERT_TRUE(program.start(run));
    const int code = program.waitExit(10000);
    const std::string said = pending(program.output());
    // private-run, or the filter, names what it cannot give.
    if (code == 77) GTEST_SKIP() << said;
    EXPECT_EQ(0, code) << said;
    EXPECT_EQ("x", contents(readOnly));
}

INSTANTIATE_TEST_SUITE_P(Asked, PrivateRunUnprivileged,
                         ::testing::Values(UnprivilegedCase{"ByTheFlag", true, false, false},
                                           UnprivilegedCase{"ByTheEnvironment", false, true, false},
                                           UnprivilegedCase{"WithoutCloseRange", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where close_range is refused, private-run closes what /proc/self/fd
// lists: every descriptor above 2, however high, and none of the standard
// streams. Checked in a child, which has descriptors of its own to lose.
TEST(PrivateRunDescriptors, WithoutCloseRangeEveryOneAbove2IsClosed) {
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        bool standard[3];
        for (int fd = 0; fd < 3; ++fd) standard[fd] = ::fcntl(fd, F_GETFD) != -1;
        const int low = ::open("/dev/null", O_RDONLY);
        const int high = ::fcntl(low, F_DUPFD, 900);
        std::string why;
        if (low < 0 || high < 0 || !testsupport::closeDescriptorsAbove2(ENOSYS, why)) {
            std::fprintf(stderr, "not closed: %s\n", why.c_str());
            ::_exit(1);
        }
        int code = 0;
        for (int fd = 0; fd <= high + 16; ++fd)
            if ((::fcntl(fd, F_GETFD) != -1) != (fd < 3 && standard[fd])) {
                std::fprintf(stderr, "descriptor %d %s\n", fd, fd < 3 ? "changed" : "still open");
                code = 1;
            }
        ::_exit(code);
    }
    int status = 0;
    if (!testsupport::waitForEnd(child, 30000, status)) {
        testsupport::stopProgram(child, SIGKILL, "the descriptor check");
        FAIL() << "the child did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's lines above say what";
}

// What the user a test runs as without root's rights cannot reach: the
// test does not start, and the skip says what and why.
struct ReachCase {
    const char* name;
    bool programInTheFolder;  // else the folder is the temporary folder
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class PrivateRunOutOfReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(PrivateRunOutOfReach, TheTestIsSkippedSayingWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: the program runs as this test's own user, who reaches the test's folder";
    const ReachCase& c = GetParam();
    // Made by root, open to root alone (0700).
    testsupport::TempDir folder("private-run");
    const std::string script = "#!/bin/sh\nexit 0\n";
    const std::string program = folder.write("program", script.data(), script.size());
    ASSERT_FALSE(program.empty());
    ASSERT_EQ(0, ::chmod(program.c_str(), 0755));

    testsupport::ChildProcess run;
    testsupport::ChildProcess::Options options;
    options.argv = {PRIVATE_RUN_BINARY, "--unprivileged", "--", c.programInTheFolder ? program : "/bin/true"};
    if (!c.programInTheFolder)
        options.environment = testsupport::ChildEnvironment::inherited().set("TMPDIR", folder.path());
    options.pipeOutput = true;
    ASSERT_TRUE(run.start(options));
    EXPECT_EQ(77, run.waitExit(10000));
    const std::string said = pending(run.output());
    EXPECT_NE(said.find("out of an ordinary user's reach"), std::string::npos) << said;
    EXPECT_NE(said.find(c.programInTheFolder ? program + " cannot be run" : folder.path() + " cannot be written"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(Reach, PrivateRunOutOfReach,
                         ::testing::Values(ReachCase{"TheTestProgram", true}, ReachCase{"TheTemporaryFolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
