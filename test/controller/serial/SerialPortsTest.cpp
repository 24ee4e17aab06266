/*
 * Runs the serial port calls against a pseudo terminal, with the test playing the device at the
 * far end. Most cases send bytes from the peer, wait until they are queued on the port, and then
 * check the result code, the bytes read and what is left in the queue. That wait keeps results
 * from depending on how fast the bytes travel. Opening failures are checked by their exact log
 * lines, and line settings by asking the terminal itself. The last motor case steps a forked
 * reader through its system calls to place a delay at one exact point.
 */
#include "LogCapture.h"
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plinth/log/Log.h"
#include "plinth/platform/serial/PseudoTerminal.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {
namespace {

using test::LogCapture;

using serialline::PseudoTerminal;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Cut down to whole milliseconds, so a lower bound checked with it is never met early by rounding.
long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits (generously) until the port sees the given number of queued bytes.
bool waitQueued(ComHandle h, int n) {
    // Polls once a millisecond and gives up after 5 s. A wait for 0 bytes is met by an empty queue
    // without sleeping, which the cases that send nothing rely on.
    const auto start = Clock::now();
    while (comBytesQueued(h) < n) {
        if (msSince(start) > 5000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}


// A fatal failure in SetUp skips the test body but still runs TearDown. The handle is then
// kNoPort, whose close is skipped with result 0.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(0, openComPort(console, pty.path()));
    }
    void TearDown() override { closeComPort(console); }

    PseudoTerminal pty;
    ComHandle console = kNoPort;
};

TEST(SerialPortOpen, MissingDeviceLogsItsErrorAndLeavesNoPort) {
    LogCapture log;
    // Starts as something other than kNoPort, so the check below shows that a failed open
    // overwrites the handle.
    ComHandle h = 5;
    EXPECT_EQ(-1, openComPort(h, "/nonexistent-dir/ttyNothing"));
    EXPECT_EQ(kNoPort, h);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "[PLINTH] Could not open the COM-Port (0x2)\r\n",
                  "[PLINTH] Could not open >/nonexistent-dir/ttyNothing<: No such file or directory\r\n"}));
}

TEST(SerialPortOpen, AFileThatIsNoTtyIsRefused) {
    LogCapture log;
    ComHandle h = kNoPort;
    // /dev/null can be opened, so the refusal comes from its not being a terminal: 0x19 is 25,
    // ENOTTY on Linux.
    EXPECT_EQ(-1, openMotorComPort(h, "/dev/null"));
    EXPECT_EQ(kNoPort, h);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[PLINTH] Could not open the COM-Port (0x19)\r\n",
                               "[PLINTH] Could not open >/dev/null<: " + std::string(std::strerror(ENOTTY)) + "\r\n"}));
}

struct LineCase {
    const char* name;
    // Lets one test body check both ways of opening a port.
    int (*open)(ComHandle&, const std::string&);
    speed_t speed;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SerialPortLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SerialPortLine, IsRaw8N1WithoutFlowControl) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    ComHandle h = kNoPort;
    ASSERT_EQ(0, GetParam().open(h, pty.path()));
    ASSERT_GE(h, 0);
    termios tio{};
    // The handle is used as a plain file descriptor here, so the settings come from the terminal
    // and not from the code under test.
    ASSERT_EQ(0, tcgetattr(h, &tio));
    EXPECT_EQ(GetParam().speed, cfgetospeed(&tio));
    EXPECT_EQ(GetParam().speed, cfgetispeed(&tio));
    // CSIZE covers several bits that together give the character size, so they are compared as a
    // whole with CS8.
    EXPECT_EQ(static_cast<tcflag_t>(CS8), tio.c_cflag & CSIZE);
    EXPECT_EQ(0u, tio.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_EQ(static_cast<tcflag_t>(CLOCAL | CREAD), tio.c_cflag & (CLOCAL | CREAD));
    EXPECT_EQ(0u, tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | ICRNL | ISTRIP));
    EXPECT_EQ(0u, tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_EQ(0u, tio.c_oflag & OPOST);
    EXPECT_EQ(0, closeComPort(h));
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialPortLine,
                         ::testing::Values(LineCase{"ConsoleAndUsb", openComPort, B38400},
                                           LineCase{"Motor", openMotorComPort, B9600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialPortOpen, ASecondOpenOfAnOpenPortIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root may open an exclusive tty again";
    PseudoTerminal pty;
    ComHandle first = kNoPort, second = kNoPort;
    ASSERT_EQ(0, openComPort(first, pty.path()));
    LogCapture log;
    EXPECT_EQ(-1, openComPort(second, pty.path()));
    EXPECT_EQ(kNoPort, second);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[PLINTH] Could not open the COM-Port (0x10)\r\n",
                                                     "[PLINTH] Could not open >" + pty.path() +
                                                         "<: " + std::string(std::strerror(EBUSY)) + "\r\n"}));
    closeComPort(first);
}

TEST_F(SerialPortTest, OneByteReadWithNothingArrivingGivesUpAfterAbout110ms) {
    std::uint8_t b = 0;
    const auto start = Clock::now();
    EXPECT_EQ(-4, readComPort(console, &b, 1));
    // Only the lower bound is checked, with 10 ms of slack below the 110, so a busy machine that
    // takes longer does not fail the test.
    EXPECT_GE(msSince(start), 100);
}

struct ReadCase {
    const char* name;
    Bytes sent;
    std::uint16_t count;
    int result;
    // What the start of the buffer must hold, even where the read fails: "Short" gets 2 of 3
    // bytes, gives -4, and still delivers {1, 2}.
    Bytes read;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SerialPortRead : public SerialPortTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SerialPortRead, GivesZeroOnlyWhenEveryAskedByteCame) {
    const ReadCase& c = GetParam();
    ASSERT_TRUE(pty.send(c.sent));
    ASSERT_TRUE(waitQueued(console, static_cast<int>(c.sent.size())));
    // Larger than any case needs, and filled with a value that no case sends, so a byte the read
    // did not write cannot pass for a received one.
    Bytes buffer(16, 0xEE);
    EXPECT_EQ(c.result, readComPort(console, buffer.data(), c.count));
    EXPECT_EQ(c.read, Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.read.size())));
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialPortRead,
                         ::testing::Values(ReadCase{"Exact", {1, 2, 3}, 3, 0, {1, 2, 3}},
                                           ReadCase{"Short", {1, 2}, 3, -4, {1, 2}},
                                           ReadCase{"PartOfQueue", {1, 2, 3, 4}, 2, 0, {1, 2}},
                                           ReadCase{"CountZeroTakesTheQueue", {9, 8, 7, 6}, 0, 0, {9, 8, 7, 6}},
                                           ReadCase{"CountZeroWithNothingQueued", {}, 0, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A poll's read: what is queued, at most count, and never a wait.
struct QueuedReadCase {
    const char* name;
    Bytes sent;
    std::uint16_t count;
    int result;
    Bytes left;  // still queued afterwards
};

void PrintTo(const QueuedReadCase& c, std::ostream* os) { *os << c.name; }

class SerialPortQueuedRead : public SerialPortTest, public ::testing::WithParamInterface<QueuedReadCase> {};

TEST_P(SerialPortQueuedRead, TakesAtMostCountOfWhatIsQueuedWithoutWaiting) {
    const QueuedReadCase& c = GetParam();
    ASSERT_TRUE(pty.send(c.sent));
    ASSERT_TRUE(waitQueued(console, static_cast<int>(c.sent.size())));
    Bytes buffer(16, 0xEE);
    EXPECT_EQ(c.result, readComPortQueued(console, buffer.data(), c.count));
    // The result doubles as the length to compare, so a case here must not expect a negative one.
    // In "MoreThanAsked" 3 of the 4 bytes are compared and 1 stays queued.
    EXPECT_EQ(Bytes(c.sent.begin(), c.sent.begin() + c.result), Bytes(buffer.begin(), buffer.begin() + c.result));
    // Compares how many bytes are left, not their values.
    EXPECT_EQ(static_cast<int>(c.left.size()), comBytesQueued(console));
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialPortQueuedRead,
                         ::testing::Values(QueuedReadCase{"Nothing", {}, 4, 0, {}},
                                           QueuedReadCase{"LessThanAsked", {1, 2}, 4, 2, {}},
                                           QueuedReadCase{"MoreThanAsked", {1, 2, 3, 4}, 3, 3, {4}},
                                           QueuedReadCase{"CountZero", {5}, 0, 0, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, WriteReachesThePeerAndQueuedBytesCanBePurged) {
    const std::uint8_t out[] = {'o', 'k'};
    EXPECT_EQ(0, writeComPort(console, out, 2));
    EXPECT_EQ(Bytes({'o', 'k'}), pty.receive(2, 5000));

    ASSERT_TRUE(pty.send("stale"));
    ASSERT_TRUE(waitQueued(console, 5));
    EXPECT_EQ(5, comBytesQueued(console));
    EXPECT_EQ(0, purgeComPort(console));
    EXPECT_EQ(0, comBytesQueued(console));
}

TEST_F(SerialPortTest, ComWriteDropsStaleInputBeforeWriting) {
    ASSERT_TRUE(pty.send("old"));
    // The stale bytes must be in the queue before the write. If they arrived after its purge they
    // would still be counted at the end.
    ASSERT_TRUE(waitQueued(console, 3));
    const std::uint8_t out[] = {'x'};
    EXPECT_EQ(0, comWrite(console, out, 1));
    EXPECT_EQ(Bytes({'x'}), pty.receive(1, 5000));
    EXPECT_EQ(0, comBytesQueued(console));
}

TEST(MotorPort, ReadWaitsForAReplyThatComesLate) {
    PseudoTerminal pty;
    ComHandle motor = kNoPort;
    ASSERT_EQ(0, openMotorComPort(motor, pty.path()));
    std::thread late([&] {
        // Longer than the roughly 110 ms after which a console read gives up, so the motor port
        // has to wait longer than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pty.send(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    });
    Bytes reply(9);
    // An ASSERT here would leave the function before the join, and destroying a thread that is
    // still joinable ends the program.
    EXPECT_EQ(0, readComPort(motor, reply.data(), 9));
    late.join();
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), reply);
    closeComPort(motor);
}

TEST(MotorPort, ReadOfASilentModuleEndsAfterTheReplyBound) {
    PseudoTerminal pty;
    ComHandle motor = kNoPort;
    ASSERT_EQ(0, openMotorComPort(motor, pty.path()));
    // Three of the nine bytes come, so a partial reply has to run into the bound as well.
    ASSERT_TRUE(pty.send(Bytes{1, 2, 3}));
    Bytes reply(9);
    const auto start = Clock::now();
    EXPECT_EQ(-4, readComPort(motor, reply.data(), 9));
    EXPECT_GE(msSince(start), kMotorReplyTimeoutMs - 20);
    closeComPort(motor);
}

// The reader is held up past the reply bound just after it found nothing
// to read, and the reply comes meanwhile (a process stopped, or not given
// the CPU on a busy machine): the reply is taken, not counted missing. A
// child reads, traced, and is held at the end of its first empty read.
TEST(MotorPort, AReplyThatCameWhileTheReaderWasHeldUpIsTaken) {
    PseudoTerminal pty;
    ComHandle motor = kNoPort;
    ASSERT_EQ(0, openMotorComPort(motor, pty.path()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child inherits the descriptor under the same number. It stops itself so that the parent
    // can set the trace options before the read begins, and returns the count of received bytes as
    // its exit status.
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        std::uint8_t reply[9];
        std::size_t received = 0;
        readComPort(motor, reply, 9, received);
        ::_exit(static_cast<int>(received));
    }
    int status = 0;
    // Stopped, traced or not (a child that may not be traced stops too).
    ASSERT_EQ(child, ::waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status));
    // TRACESYSGOOD marks system call stops with 0x80 in the stop signal, which tells them from
    // ordinary signals. EXITKILL ends the child if the test program exits while still tracing it.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
        // Kept at once, since the calls that clean up may change errno.
        const int error = errno;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        closeComPort(motor);
        GTEST_SKIP() << "the child cannot be traced here (ptrace: " << std::strerror(error) << ")";
    }
    // The stop at the end of a system call does not say which call it was, so this carries the
    // answer over from the stop at its start.
    bool inRead = false;
    bool heldUp = false;
    for (;;) {
        // Each pass lets the child run to its next system call stop. Once the delay is done it is
        // detached instead and finishes its read untraced.
        ASSERT_EQ(0, ::ptrace(heldUp ? PTRACE_DETACH : PTRACE_SYSCALL, child, nullptr, nullptr));
        if (heldUp) break;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_FALSE(WIFEXITED(status)) << "the read ended before it found nothing to read";
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
        __ptrace_syscall_info info{};
        ASSERT_GT(::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info), 0);
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            // Reads from other descriptors are ignored.
            inRead = info.entry.nr == SYS_read && static_cast<int>(info.entry.args[0]) == motor;
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && inRead && info.exit.rval == -EAGAIN) {
            // The child stays stopped during this sleep, so its reply bound passes before a single
            // byte has been sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(kMotorReplyTimeoutMs + 200));
            ASSERT_TRUE(pty.send(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
            // The parent's own descriptor refers to the same terminal, so this confirms that all
            // nine bytes are there before the child goes on.
            ASSERT_TRUE(waitQueued(motor, 9));
            heldUp = true;
        }
    }
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    // Fewer than 9 would mean that the reader gave up on time alone, without looking at the queue
    // once more.
    EXPECT_EQ(9, WEXITSTATUS(status));
    closeComPort(motor);
}

TEST(SerialPortClose, ResetsTheHandleAndSkipsNoPort) {
    PseudoTerminal pty;
    ComHandle h = kNoPort;
    EXPECT_EQ(0, closeComPort(h));
    ASSERT_EQ(0, openComPort(h, pty.path()));
    EXPECT_EQ(0, closeComPort(h));
    EXPECT_EQ(kNoPort, h);
    EXPECT_EQ(0, closeComPort(h));             // a second close is skipped
    ASSERT_EQ(0, openComPort(h, pty.path()));  // closing gave up the exclusive claim
    EXPECT_EQ(0, closeComPort(h));

    ComHandle bogus = 987;  // never opened
    // The close fails with its own code, yet the handle is reset all the same, so a caller cannot
    // go on using it.
    EXPECT_EQ(-7, closeComPort(bogus));
    EXPECT_EQ(kNoPort, bogus);
}

TEST(SerialPortNoPort, EveryOperationFailsWithItsOwnCode) {
    std::uint8_t b = 0;
    EXPECT_EQ(-5, writeComPort(kNoPort, &b, 1));
    EXPECT_EQ(-5, comWrite(kNoPort, &b, 1));
    EXPECT_EQ(-4, readComPort(kNoPort, &b, 1));
    EXPECT_EQ(-4, readComPortQueued(kNoPort, &b, 1));
    EXPECT_EQ(-6, purgeComPort(kNoPort));
    // No port counts as an empty queue, not as an error, so this result alone does not tell a
    // closed port from a quiet one.
    EXPECT_EQ(0, comBytesQueued(kNoPort));
}

}  // namespace
}  // namespace plinth
