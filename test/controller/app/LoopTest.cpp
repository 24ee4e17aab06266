// The running command loop: the board refresh and the screensaver as they
// show on the simulated board's bus, every link getting its turn while one
// client misbehaves, clients coming and going, and pictures under images/
// and Images/ side by side.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthRig.h"
#include "WaitUntil.h"

using namespace linktest;
using namespace plinthtest;
using Clock = std::chrono::steady_clock;

namespace {


constexpr const char* kScreensaverLine = "[PLINTH] Start Screensaver Mode -->";

class RunningLoop : public ::testing::Test {
protected:
    void startWith(RigOptions options = {}) {
        rig_ = std::make_unique<PlinthRig>(std::move(options));
        ASSERT_TRUE(rig_->start());
        client_ = rig_->connectNormal();
        ASSERT_GE(client_, 0);
        ASSERT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    }
    void TearDown() override {
        if (client_ >= 0) ::close(client_);
    }
    // The glare ring's pin (0xEA port 1, pin 6) in every write of that port
    // since the index first.
    std::vector<bool> ringWritesSince(std::size_t first) const {
        std::vector<bool> ring;
        const std::vector<BusLine> bus = rig_->busRecord();
        for (std::size_t i = first; i < bus.size(); ++i)
            if (bus[i].is('W', 0xEA, 3)) ring.push_back((bus[i].bytes.at(0) & 0x40) != 0);
        return ring;
    }

    std::unique_ptr<PlinthRig> rig_;
    int client_ = -1;
};

// Timer 6 fires every 500 ms and the loop does not wait out its console time
// before acting on it. Measured on the bus's own clock: the start of each
// refresh is its write of 0xE8's direction register. The loop restarts the
// timer after that write and a timer never fires before its period from its
// start, so no two refresh starts are less than 500 ms apart, however busy
// the machine.
TEST_F(RunningLoop, RefreshesTheExpandersEveryHalfSecond) {
    startWith();
    const auto refreshStarts = [this] {
        std::vector<long long> starts;
        for (const BusLine& line : rig_->busRecord())
            if (line.is('W', 0xE8, 6)) starts.push_back(line.us);
        return starts;
    };
    // The set-up at start-up, then eleven refreshes; the first period is not
    // measured.
    ASSERT_TRUE(testsupport::waitUntil([&] { return refreshStarts().size() >= 2u; }, 30000, 5));
    const long long waitBeforeUs = rig_->cpuWaitUs();
    ASSERT_TRUE(testsupport::waitUntil([&] { return refreshStarts().size() >= 12u; }, 30000, 5));
    const long long waitAfterUs = rig_->cpuWaitUs();
    const std::vector<long long> starts = refreshStarts();
    std::vector<long long> periods;
    for (std::size_t i = 2; i < starts.size(); ++i) periods.push_back(starts[i] - starts[i - 1]);
    std::sort(periods.begin(), periods.end());
    std::string shown;
    for (const long long p : periods) shown += " " + std::to_string(p / 1000);
    EXPECT_GT(periods.front(), 500000) << "periods (ms):" << shown;  // never early

    // Waiting out the console's 110 ms made each one 500 to 610 ms, about 555
    // on average; on time, each is at most 502 ms (the start's part of a
    // millisecond, and the loop's waits in whole milliseconds). A busy
    // machine may still hold up one or two.
    constexpr long long kOnTimeUs = 525000;
    constexpr long long kQuietUs = 502000;
    const auto onTime = std::count_if(periods.begin(), periods.end(), [](long long p) { return p <= kOnTimeUs; });
    if (onTime * 4 >= static_cast<long>(periods.size()) * 3) return;
    // Too many late ones. PLINTH is to blame unless the machine kept its
    // threads waiting for a CPU for at least as long as the late ones ran
    // over; then the lateness may be the machine's and says nothing about
    // PLINTH, and the test says so in place of a verdict.
    long long overUs = 0;
    for (const long long p : periods)
        if (p > kOnTimeUs) overUs += p - kQuietUs;
    const long long waitedUs = waitBeforeUs >= 0 && waitAfterUs >= 0 ? waitAfterUs - waitBeforeUs : -1;
    if (waitedUs >= overUs)
        GTEST_SKIP() << "PLINTH waited " << waitedUs / 1000 << " ms for a CPU while the late refreshes ran over by "
                     << overUs / 1000
                     << " ms: the machine may have made them late, so their lateness is not judged. Periods (ms):"
                     << shown;
    ADD_FAILURE() << onTime << " of " << periods.size() << " refreshes on time (within " << kOnTimeUs / 1000
                  << " ms); the late ones ran over by " << overUs / 1000 << " ms, PLINTH waited for a CPU "
                  << (waitedUs < 0 ? std::string("for an unknown time") : std::to_string(waitedUs / 1000) + " ms")
                  << ". Periods (ms):" << shown;
}

// SWITCH_LIGHTS 1 switches the ring on; the refreshes keep it on until the
// screensaver switches it off on the bus, and from then on they keep it off.
TEST_F(RunningLoop, ScreensaverSwitchesTheGlareRingOffOnTheBus) {
    RigOptions options;
    options.screensaverSeconds = 1;
    startWith(options);
    const std::size_t mark = rig_->busRecord().size();
    EXPECT_EQ(exchange(client_, packet("SWITCH_LIGHTS", {1}), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    ASSERT_TRUE(rig_->waitForLog(kScreensaverLine));
    // PLINTH logs the screensaver before it decodes its picture and switches
    // the ring off: wait for the ring's off writes themselves, the switch and
    // two refreshes after it.
    const auto offWritesAfterSwitch = [this, mark] {
        const std::vector<bool> ring = ringWritesSince(mark);
        const auto firstOff = std::find(ring.begin(), ring.end(), false);
        return std::count(firstOff, ring.end(), false) >= 3;
    };
    EXPECT_TRUE(testsupport::waitUntil(offWritesAfterSwitch, 20000)) << rig_->log();
    const std::vector<bool> ring = ringWritesSince(mark);
    ASSERT_GE(ring.size(), 3u);
    EXPECT_TRUE(ring.front());
    const auto firstOff = std::find(ring.begin(), ring.end(), false);
    ASSERT_NE(firstOff, ring.end());
    EXPECT_TRUE(std::all_of(ring.begin(), firstOff, [](bool on) { return on; }));
    EXPECT_TRUE(std::none_of(firstOff, ring.end(), [](bool on) { return on; }));
    EXPECT_GE(std::count(firstOff, ring.end(), false), 3);
}

// A screensaver time of 0, or text that reads as 0, never starts it: the
// picture stays and so does the glare ring.
class NoScreensaver : public RunningLoop, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoScreensaver, LeavesPictureAndGlareRingAlone) {
    RigOptions options;
    options.configLines = {std::string("secondsBeforeScreensaverAutostart = ") + GetParam()};
    startWith(options);
    EXPECT_EQ(exchange(client_, packet("DISPLAY_IMAGE", text("images/quadrants.png")), 2),
              (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_EQ(exchange(client_, packet("SWITCH_LIGHTS", {1}), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    ASSERT_TRUE(waitForFramePixel(rig_->framePath(), 0, 0, Rgb{255, 0, 0}));
    const std::size_t mark = rig_->busRecord().size();
    // Three refreshes, more than a second: a screensaver that should not come
    // would have had its chance.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ringWritesSince(mark).size() >= 3u; }, 20000));
    EXPECT_EQ(rig_->countInLog(kScreensaverLine), 0u);
    EXPECT_TRUE(readFrame(rig_->framePath()).at(0, 0) == (Rgb{255, 0, 0}));
    const std::vector<bool> ring = ringWritesSince(mark);
    EXPECT_GE(ring.size(), 2u);  // refreshes
    EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [](bool on) { return on; }));
}

INSTANTIATE_TEST_SUITE_P(Times, NoScreensaver, ::testing::Values("0", "x"),
                         [](const auto& info) { return std::string(info.param) == "0" ? "Zero" : "NotANumber"; });

// Bytes that the socket from localPort to remotePort on this machine has
// received and its owner has not read yet, from the kernel's table; -1 when
// the socket is not listed.
long unreadBytes(std::uint16_t localPort, std::uint16_t remotePort) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        const auto port = [](const std::string& address) {
            return static_cast<std::uint16_t>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
        };
        if (local.find(':') == std::string::npos || port(local) != localPort || port(remote) != remotePort) continue;
        return static_cast<long>(std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16));
    }
    return -1;
}

std::uint16_t localPortOf(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    return ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0 ? ntohs(address.sin_port) : 0;
}

// Sends PINGs on a socket as fast as it takes them, never reading, until
// stopped or the socket fails; stopped and closed however the test ends.
// Counts the bytes the socket took, so that the test can tell a PLINTH that
// still takes the PINGs from one that neither takes them nor lets go.
class Flood {
public:
    explicit Flood(int socket) : socket_(socket), thread_([this] { run(); }) {}
    ~Flood() { stop(); }
    void stop() {
        stop_ = true;
        if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
    }
    long long bytesTaken() const { return taken_; }

private:
    void run() {
        Bytes burst;
        for (int i = 0; i < 512; ++i) burst = concat(burst, packet("PING"));
        long n = 0;
        while (!stop_ && (n = ::send(socket_, burst.data(), burst.size(), MSG_NOSIGNAL)) > 0) taken_ += n;
    }
    int socket_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> taken_{0};
    std::thread thread_;
};

// One command-port client sends PINGs without ever reading its answers.
// Meanwhile a PING on the USB link and on the transfer port is answered in
// a few seconds at most (before: not for 25 s and more); once the answers
// have filled what the sockets hold, the client whose answer cannot be
// written within the send bound is dumped and dropped, and the port takes a
// new client.
//
// How many answers that takes depends on how much the kernel buffers, and
// how long on how fast a busy machine lets PLINTH answer. So the test does
// not give the drop a fixed time: it waits as long as the client's socket
// keeps taking PINGs.
//
// The PINGs can stop for a reason of the kernel's own: a client that never
// reads lets its receive queue run over (Linux gives window for more small
// answers than the buffer holds, then drops some), and the acknowledgements
// of its PINGs, which ride on PLINTH's answers, are lost with them. Both
// ends then retransmit with a back-off that grows past a minute (seen: 52 s
// on both ends, PLINTH's receive queue empty and 125 KB unsent of its 4 MB
// buffer). PLINTH then has nothing left to read or to write, and no drop is
// due. The test tells the two apart by PLINTH's receive queue: PINGs left
// unread there mean PLINTH stopped serving a client it kept, a fault; an
// empty one means the kernel holds the PINGs back, and the drop cannot be
// judged in this run (the transfer-port test below judges it every time).
// The client keeps its ordinary receive buffer: shrunk to the minimum, it
// runs over at once and the kernel's stall came in about one run in twelve on
// a busy machine.
TEST_F(RunningLoop, AClientThatNeverReadsKeepsNoOtherLinkWaiting) {
    startWith();
    const int transfer = rig_->connectTransfer();
    ASSERT_GE(transfer, 0);
    ::close(client_);
    client_ = -1;

    const int reader = connectLoopback(rig_->normalPort());
    ASSERT_GE(reader, 0);
    Flood flood(reader);

    constexpr auto kStalled = std::chrono::seconds(30);  // fifteen times the send bound
    long long taken = flood.bytesTaken();
    auto lastTaken = Clock::now();
    bool dropped = false;
    int roundsAfterDrop = 0;
    long long slowestMs = 0;
    while (roundsAfterDrop < 5 && (dropped || Clock::now() - lastTaken < kStalled)) {
        for (int fd : {rig_->usbFd(), transfer}) {
            const auto sent = Clock::now();
            ASSERT_TRUE(writeBytes(fd, packet("PING")));
            ASSERT_EQ(readAnswer(fd, 8000).command, "RE_SUCCESS") << (fd == transfer ? "transfer port" : "USB link");
            slowestMs = std::max<long long>(
                slowestMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
        }
        if (dropped) ++roundsAfterDrop;
        dropped = dropped || rig_->countInLog("[PLINTH] Dropped a NET client that did not take its packet") > 0;
        if (flood.bytesTaken() != taken) {
            taken = flood.bytesTaken();
            lastTaken = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(slowestMs, 8000);
    if (!dropped) {
        const long unread = unreadBytes(rig_->normalPort(), localPortOf(reader));
        ASSERT_EQ(unread, 0) << "the client's socket took no PING for " << kStalled.count()
                             << " s; PLINTH kept the client and left this many bytes of its PINGs unread\n"
                             << rig_->log();
        GTEST_SKIP() << "the kernel held the client's PINGs back for " << kStalled.count()
                     << " s (PLINTH had read all it was given and had nothing to write): the drop is not judged";
    }
    EXPECT_FALSE(readFile(rig_->stateFile("tcp-send_request.bin")).empty());
    // The flooding client is still open here: the port serves a new client
    // because PLINTH let the old one go, not because it hung up.
    client_ = rig_->connectNormal();
    ASSERT_GE(client_, 0);
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    flood.stop();
    ::close(transfer);
}

// A transfer client that never reads and never sends: what PLINTH writes
// to it is driven by the PC's packets on the USB link alone, so its socket
// fills however the kernel treats the client's receive queue. The forward
// that cannot be written within the send bound fails on the USB link, is
// dumped, and the client is dropped; the port then serves a new client
// while the old one is still open. The kernel holds at most a few MB for
// the client, so a few thousand forwards always get there.
TEST_F(RunningLoop, ATransferClientThatNeverReadsIsDroppedWhenAForwardIsStuck) {
    startWith();
    const int silent = rig_->connectTransfer();
    ASSERT_GE(silent, 0);
    const Bytes fromPc = packet("DATA_TRANSFER", Bytes(1968, 0x5C));
    Words answers;
    int forwards = 0;
    for (; forwards < 20000; ++forwards) {
        answers = exchange(rig_->usbFd(), fromPc, 2);
        if (answers != Words{"RE_RECEIVED", "RE_SUCCESS"}) break;
    }
    EXPECT_EQ(answers, (Words{"RE_RECEIVED", "RE_FAIL"})) << "after " << forwards << " forwards";
    EXPECT_EQ(rig_->countInLog("[PLINTH] Dropped a NET client that did not take its packet"), 1u) << rig_->log();
    EXPECT_EQ(readFile(rig_->stateFile("tcp-send_request.bin")), fromPc);
    const int next = rig_->connectTransfer();
    ASSERT_GE(next, 0);
    EXPECT_EQ(exchange(next, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    ::close(next);
    ::close(silent);
}

// The console's and the USB link's far ends go away: the idle loop keeps
// its pace (it does not spin on their hang-ups) and still serves TCP.
TEST_F(RunningLoop, HungUpSerialLinesDoNotMakeTheIdleLoopSpin) {
    startWith();
    rig_->hangUpSerialLines();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = rig_->cpuTicks();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long used = rig_->cpuTicks() - before;
    EXPECT_LT(used, ::sysconf(_SC_CLK_TCK) / 2) << "clock ticks in 2 s";  // spinning used all 2 s
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
}

// Clients come and go on the two ports by turns, each new one under the
// number of the one just closed on the other port, and each is served; so
// are a client of each port side by side afterwards. Two PINGs on the USB
// link after a close make sure PLINTH has let the closed client go: the
// pass after a USB message begins with the normal port.
TEST_F(RunningLoop, ClientsThatComeAndGoOnBothPortsAreEachServed) {
    startWith();
    const auto closeClient = [this](int& fd) {
        ::close(fd);
        fd = -1;
        for (int i = 0; i < 2; ++i) ASSERT_EQ(exchange(rig_->usbFd(), packet("PING"), 1), Words{"RE_SUCCESS"});
    };
    int transfer = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        closeClient(client_);
        transfer = rig_->connectTransfer();
        ASSERT_GE(transfer, 0);
        EXPECT_EQ(exchange(transfer, packet("PING"), 1), Words{"RE_SUCCESS"});
        closeClient(transfer);
        client_ = rig_->connectNormal();
        ASSERT_GE(client_, 0);
        EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    }
    transfer = rig_->connectTransfer();
    ASSERT_GE(transfer, 0);
    EXPECT_EQ(exchange(transfer, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    ::close(transfer);
}

// images/ (the exam program's spelling) and Images/ (the controller's own)
// side by side on the volume: a picture in either is shown by either name.
TEST_F(RunningLoop, PicturesInEitherSpellingOfTheFolderAreFound) {
    startWith();
    ASSERT_EQ(::mkdir((rig_->volumeFolder() + "/images").c_str(), 0700), 0);
    ASSERT_TRUE(writeSolidPng(rig_->volumeFolder() + "/images/green.png", 800, 600, Rgb{0, 200, 0}));
    const struct {
        const char* path;
        Rgb colour;
    } cases[] = {
        {"images/quadrants.png", {255, 0, 0}},  // only in Images/
        {"Images/green.png", {0, 200, 0}},      // only in images/
        {"IMAGES/quadrants.png", {255, 0, 0}},
        {"images/green.png", {0, 200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(exchange(client_, packet("DISPLAY_IMAGE", text(c.path)), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
        EXPECT_TRUE(waitForFramePixel(rig_->framePath(), 0, 0, c.colour));
    }
    EXPECT_EQ(exchange(client_, packet("DISPLAY_IMAGE", text("images/missing.png")), 2),
              (Words{"RE_RECEIVED", "RE_FAIL"}));
}

}  // namespace
