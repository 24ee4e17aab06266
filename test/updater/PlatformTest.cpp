// The PC tool's USB port on a tty: raw bytes both ways, time-outs told from
#include <fcntl.h>
// hang-ups, a blocked read woken from another thread, and the search for the
// first device that opens.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "pcupdater/platform/DeviceFinder.h"
#include "LinkedPseudoTerminals.h"
#include "PseudoTerminalEnd.h"
#include "TempFolder.h"
#include "pcupdater/platform/TtyUsbPort.h"

using namespace pcupdater::platform;
using testsupport::LinkedPseudoTerminals;
using testsupport::PseudoTerminalEnd;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs TtyUsbPort on a pseudo-terminal whose other end the test holds, and the device search on
// lists of paths of which some do not open. OpenPort ties a terminal to the port on it, and
// readAll joins the pieces of several reads until it has the count, the deadline passes or the
// line is lost. Blocking reads run in a second thread, which wake() or close() has to release. The
// last test joins two ports through linked terminals and checks both directions.
Bytes readAll(UsbPort& port, std::size_t count, std::chrono::milliseconds timeout) {
    Bytes out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::uint8_t buffer[256];
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Short reads let the loop look at its deadline again; a time-out or a wake just leads to
        // the next read. The last piece is kept whole, so more than count bytes can come back, and
        // surplus bytes show in the comparison.
        const ReadResult r = port.read(buffer, sizeof buffer, 100ms);
        if (r.status == ReadStatus::Data) out.insert(out.end(), buffer, buffer + r.count);
        if (r.status == ReadStatus::HungUp || r.status == ReadStatus::Failed) break;
    }
    return out;
}

// The order of the members matters: the terminal is made first, as the port needs its path, and
// destroyed last, so the port closes while its line still exists.
struct OpenPort {
    PseudoTerminalEnd device;
    std::unique_ptr<TtyUsbPort> port;
    OpenPort() {
        int error = 0;
        // A failed open leaves the port null, so each test asserts it before use.
        port = TtyUsbPort::open(device.path(), error);
    }
};

TEST(TtyUsbPort, PassesEveryByteUnchangedBothWays) {
    OpenPort p;
    ASSERT_TRUE(p.port) << p.device.path();
    // The lead-in starts with ^Z; XON, XOFF, ^C, CR, LF and NUL must pass as well.
    Bytes bytes = {0x1A, 0x2B, 0x11, 0x13, 0x03, 0x0D, 0x0A, 0x00, 0x7F, 0xFF, 0x04, 0x1C};
    // With the 12 bytes above that makes 268, more than the 256 readAll takes at once, so the way
    // back needs at least two reads.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    int error = 0;
    ASSERT_EQ(p.port->write(bytes.data(), bytes.size(), 1000ms, error), bytes.size());
    Bytes atDevice;
    while (atDevice.size() < bytes.size()) {
        const Bytes piece = p.device.receiveSome(4096, 1000);
        // Nothing for a whole second means that bytes are missing; leaving the loop lets the
        // comparison report them.
        if (piece.empty()) break;
        atDevice.insert(atDevice.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(atDevice, bytes);
    ASSERT_TRUE(p.device.send(bytes));
    EXPECT_EQ(readAll(*p.port, bytes.size(), 2000ms), bytes);
}

TEST(TtyUsbPort, LineIsRawAt38400EightNoneOneWithoutFlowControl) {
    OpenPort p;
    ASSERT_TRUE(p.port);
    const int fd = ::open(p.device.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    // Each of these flags would change or swallow data: ICRNL turns 0x0D into 0x0A, ISTRIP cuts
    // 0xFF to 0x7F, and IXON takes 0x11 and 0x13 as flow control.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // ICANON would hold bytes back until a line ends, ECHO would send the device its own answers,
    // and ISIG would turn 0x03 into a signal.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // With CLOCAL the modem lines are ignored, so a device that raises no carrier can still be
    // used.
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B38400));
}

TEST(TtyUsbPort, TimeOutIsNoHangUpAndAHangUpIsNoTimeOut) {
    OpenPort p;
    ASSERT_TRUE(p.port);
    std::uint8_t buffer[16];
    EXPECT_EQ(p.port->read(buffer, sizeof buffer, 50ms).status, ReadStatus::TimedOut);
    EXPECT_EQ(p.port->waitReadable(20ms).status, ReadStatus::TimedOut);
    p.device.hangUp();
    // The limit is long, so a hang-up that is not noticed shows as TimedOut and fails the test.
    const ReadResult r = p.port->read(buffer, sizeof buffer, 2000ms);
    EXPECT_EQ(r.status, ReadStatus::HungUp);
}

TEST(TtyUsbPort, WakeEndsABlockedReadInAnotherThread) {
    OpenPort p;
    ASSERT_TRUE(p.port);
    std::atomic<int> status{-1};
    std::thread reader([&] {
        std::uint8_t buffer[16];
        // The read would last 20 s by itself, so its early end can only come from the wake.
        status = static_cast<int>(p.port->read(buffer, sizeof buffer, 20000ms).status);
    });
    std::this_thread::sleep_for(50ms);
    p.port->wake();
    reader.join();
    EXPECT_EQ(status.load(), static_cast<int>(ReadStatus::Woken));
    // The wake was spent on that read: the next one waits again.
    std::uint8_t buffer[16];
    EXPECT_EQ(p.port->read(buffer, sizeof buffer, 30ms).status, ReadStatus::TimedOut);
}

TEST(TtyUsbPort, CloseWhileAnotherThreadReadsEndsThatReadAndLaterCallsFail) {
    OpenPort p;
    ASSERT_TRUE(p.port);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        std::uint8_t buffer[16];
        // The close may first reach this thread as another status, so it reads on until Failed,
        // the answer a closed port must keep giving.
        while (p.port->read(buffer, sizeof buffer, 20000ms).status != ReadStatus::Failed) {
        }
        done = true;
    });
    std::this_thread::sleep_for(50ms);
    p.port->close();
    reader.join();
    EXPECT_TRUE(done.load());
    EXPECT_FALSE(p.port->isOpen());
    int error = 0;
    const std::uint8_t byte = 1;
    // After the close a write sends nothing and reports EBADF; it must not reach a descriptor
    // number that something else may have been given since.
    EXPECT_EQ(p.port->write(&byte, 1, 100ms, error), 0u);
    EXPECT_EQ(error, EBADF);
    p.port->close();  // a second close does nothing
}

// The line is claimed while open and released on close, also when someone
// else still holds the tty open (a bridge, a pseudo-terminal's keeper):
// otherwise the next open of the tool's own reconnect fails with EBUSY for
// every user but root.
TEST(TtyUsbPort, ClaimsTheLineWhileOpenAndReleasesItOnClose) {
    PseudoTerminalEnd end;
    ASSERT_TRUE(end.ok());
    // Opened before the port, because the port's claim would refuse a later open. It also keeps
    // the tty alive across close(), so the claim does not vanish merely because the last
    // descriptor is gone.
    const int observer = ::open(end.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(observer, 0);
    // Gives 1 while the tty is claimed and 0 when it is not; a failed query gives -1, which
    // matches neither expectation.
    auto exclusive = [observer] {
        int state = -1;
        return ::ioctl(observer, TIOCGEXCL, &state) == 0 ? state : -1;
    };
    // The second round is the reconnect: its open works only if the first round's close gave the
    // claim back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int error = 0;
        auto port = TtyUsbPort::open(end.path(), error);
        ASSERT_NE(port, nullptr) << error;
        EXPECT_EQ(exclusive(), 1);
        port->close();
        EXPECT_EQ(exclusive(), 0);
    }
    ::close(observer);
}

TEST(TtyUsbPort, RefusesWhatIsNoTty) {
    testsupport::TempDir folder("usbport");
    const std::string file = folder.file("plain");
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    int error = 0;
    // The plain file can be opened, so the refusal comes from the check for a tty; the missing one
    // already fails at the open. The two error codes keep the cases apart.
    EXPECT_EQ(TtyUsbPort::open(file, error), nullptr);
    EXPECT_EQ(error, ENOTTY);
    EXPECT_EQ(TtyUsbPort::open(folder.file("missing"), error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

TEST(DeviceSearch, FirstCandidateThatOpensIsUsed) {
    testsupport::TempDir folder("usbsearch");
    PseudoTerminalEnd first, second;
    // A missing path and a folder are passed over, then the first terminal is taken although the
    // second would open too.
    const PathListFinder finder({folder.file("missing"), folder.path(), first.path(), second.path()});
    std::string path;
    int error = 0;
    auto port = findUsbDevice(finder, path, error);
    ASSERT_TRUE(port);
    EXPECT_EQ(path, first.path());
    EXPECT_EQ(port->path(), first.path());
    // The failures of the skipped candidates must not remain in error once a port was opened.
    EXPECT_EQ(error, 0);
}

TEST(DeviceSearch, NothingThatOpensIsNotFoundWithTheLastError) {
    testsupport::TempDir folder("usbsearch");
    // The marker shows that path is written only when a device was found.
    std::string path = "unchanged";
    int error = 0;
    EXPECT_EQ(findUsbDevice(PathListFinder({folder.file("a"), folder.file("b")}), path, error), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(path, "unchanged");
    // An empty list is simply no device found, for the search as for the probe.
    EXPECT_EQ(findUsbDevice(PathListFinder({}), path, error), nullptr);
    EXPECT_FALSE(probeUsbDevice(PathListFinder({}), path));
}

// The descriptor the iterator itself holds is in the count. It is there each time, so it cancels
// out when two counts are compared.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(DeviceSearch, ProbeClosesWhatItOpened) {
    PseudoTerminalEnd device;
    std::string path;
    // Counted after the terminal was made, so only what the probe leaves open can change the
    // number.
    const std::size_t before = openDescriptors();
    ASSERT_TRUE(probeUsbDevice(FixedPathFinder(device.path()), path));
    EXPECT_EQ(path, device.path());
    EXPECT_EQ(openDescriptors(), before);
}

TEST(DeviceSearch, SettingsWithAFixedPathUseItElseUdev) {
    UsbSettings settings;
    settings.device = "/dev/mirelta-device";
    // The path is handed on as it stands; whether it exists is found out only when the search
    // tries to open it.
    EXPECT_EQ(makeDeviceFinder(settings)->candidates(), std::vector<std::string>{"/dev/mirelta-device"});
    settings.device.clear();
    // No USB device of these ids on a build machine: no candidate, no error.
    settings.vendor = 0xFFFE;
    settings.product = 0xFFFE;
    EXPECT_TRUE(makeDeviceFinder(settings)->candidates().empty());
}

TEST(DeviceSearch, UsbIdsAsUdevSpellsThem) {
    // Accepted are one to four hex digits in either case, with or without 0x: 0x1d6b gives 0x1D6B.
    // Five digits, a prefix alone, a sign or a foreign letter are refused.
    struct Row {
        const char* text;
        bool ok;
        unsigned id;
    };
    // clang-format off
    const Row rows[] = {
        Row{"0525", true, 0x0525},
        Row{"a4a7", true, 0xA4A7},
        Row{"A4A7", true, 0xA4A7},
        Row{"0x1d6b", true, 0x1D6B},
        Row{"7", true, 7},
        Row{"", false, 0},
        Row{"12345", false, 0},
        Row{"0x", false, 0},
        Row{"12g4", false, 0},
        Row{"-1", false, 0},
    };
    // clang-format on
    for (const Row& r : rows) {
        unsigned id = 0;
        EXPECT_EQ(parseUsbId(r.text, id), r.ok) << r.text;
        // For a refused text only the return value is checked; callers must not rely on what id
        // then holds.
        if (r.ok) {
            EXPECT_EQ(id, r.id) << r.text;
        }
    }
}

TEST(LinkedPseudoTerminals, WhatOneEndWritesTheOtherReads) {
    LinkedPseudoTerminals link;
    ASSERT_TRUE(link.ok());
    int error = 0;
    auto a = TtyUsbPort::open(link.firstPath(), error);
    auto b = TtyUsbPort::open(link.secondPath(), error);
    ASSERT_TRUE(a && b);
    // All of it is written before anything is read, so the link between the terminals has to carry
    // it on meanwhile; readAll needs at least 20 reads for it.
    Bytes bytes(5000);
    // Steps of 7 wrapped to a byte run through all 256 values before they repeat, 37 giving 259
    // and so 3; a lost or swapped byte shows.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(a->write(bytes.data(), bytes.size(), 2000ms, error), bytes.size());
    EXPECT_EQ(readAll(*b, bytes.size(), 3000ms), bytes);
    // 0x13 and 0x11 are XOFF and XON: a line with flow control would swallow them, and the other
    // end would never see them.
    const Bytes back = {0x1A, 0x13, 0x11};
    ASSERT_EQ(b->write(back.data(), back.size(), 1000ms, error), back.size());
    EXPECT_EQ(readAll(*a, back.size(), 2000ms), back);
    // The counters show the bytes passed in each direction: 5000 one way, 3 the other.
    EXPECT_EQ(link.firstToSecond(), bytes.size());
    EXPECT_EQ(link.secondToFirst(), back.size());
}

}  // namespace
