// Start-up failures, the ways the controller ends, its debug console and
// its screensaver, seen from outside the running process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "PlinthClientTest.h"
#include "PrivateNetwork.h"

using namespace linktest;
using namespace plinthtest;

namespace {

enum class Trigger { None, ConsoleKey, Command, TakePort };

struct EndCase {
    const char* name;
    RigOptions options;
    Trigger trigger;
    std::string detail;  // the console key, or the command word
    int exitCode;
    // Lines expected in the log (stderr, where lines end in "\n"), in this
    // order; "{missing}" stands for the path of a port left out, "{port}"
    // for the normal port, "{volume}" for the picture folder.
    std::vector<std::string> logLines;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

RigOptions with(void (*change)(RigOptions&)) {
    RigOptions o;
    change(o);
    return o;
}

int listenOn(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(s, 1) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

class PlinthEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(PlinthEnds, WithItsExitCode) {
    const EndCase& c = GetParam();
    PlinthRig rig(c.options);
    int blocker = -1;
    if (c.trigger == Trigger::TakePort) {
        blocker = listenOn(rig.normalPort());
        ASSERT_GE(blocker, 0);
    }
    ASSERT_TRUE(rig.start());

    if (c.trigger == Trigger::ConsoleKey) {
        // Served once the loop runs: wait for the ports first.
        const int client = rig.connectNormal();
        ASSERT_GE(client, 0);
        ASSERT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"});
        ASSERT_TRUE(rig.console().send(c.detail));
        ::close(client);
    } else if (c.trigger == Trigger::Command) {
        const int client = rig.connectNormal();
        ASSERT_GE(client, 0);
        EXPECT_EQ(exchange(client, packet(c.detail), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
        ::close(client);
    }

    EXPECT_EQ(rig.waitExit(), c.exitCode);
    const std::string log = rig.log();
    std::size_t from = 0;
    for (std::string line : c.logLines) {
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{missing}", rig.missingDevicePath()},
                                         {"{port}", std::to_string(rig.normalPort())},
                                         {"{volume}", rig.volumeFolder()}})
            if (const std::size_t at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), text);
        const std::size_t at = log.find(line, from);
        EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        if (at != std::string::npos) from = at + line.size();
    }
    if (blocker >= 0) ::close(blocker);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PlinthEnds,
    ::testing::Values(EndCase{"QuitKey", {}, Trigger::ConsoleKey, "q", 0, {}},
                      EndCase{"QuitKeyUpperCase", {}, Trigger::ConsoleKey, "Q", 0, {}},
                      EndCase{"ShutdownSystem", {}, Trigger::Command, "SHUTDOWN_SYSTEM", 0, {}},
                      EndCase{"RestartProgram", {}, Trigger::Command, "RESTART_PROGRAM", 4, {}},
                      EndCase{"RebootSystem", {}, Trigger::Command, "REBOOT_SYSTEM", 5, {}},
                      EndCase{"NoConsolePort",
                              with([](RigOptions& o) { o.consolePort = false; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] Could not open the COM-Port (0x2)\n",
                               "[PLINTH] Could not open >{missing}<: No such file or directory\n",
                               "[PLINTH] InitCOM1Interface Failed!!\n"}},
                      EndCase{"ConfigCannotBeWritten",
                              with([](RigOptions& o) { o.configWritable = false; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] Could not write config file >"}},
                      EndCase{"NoMotorPort",
                              with([](RigOptions& o) { o.motorPort = false; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] Could not open the COM-Port (0x2)\n",
                               "[PLINTH] Could not open >{missing}<: No such file or directory\n",
                               "[PLINTH] InitCOM2Interface Failed!!\n"}},
                      EndCase{"NoStartPicture",
                              with([](RigOptions& o) { o.startPicture = false; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] Could not load >{volume}/Images/start.png<: No such file or directory\n",
                               "[PLINTH] Failed to load File from MountedVolume!!"}},
                      EndCase{"NoPictureVolume",
                              with([](RigOptions& o) { o.pictureVolume = false; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] Could not load >{volume}<: No such file or directory\n",
                               "[PLINTH] Failed to load File from MountedVolume!!"}},
                      EndCase{"MotorModuleSilent",
                              with([](RigOptions& o) { o.simOptions = {"--fault=silence"}; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] The motor module did not answer the version query (-4)"}},
                      EndCase{"ShortVersionReply",
                              with([](RigOptions& o) { o.simOptions = {"--fault=short"}; }),
                              Trigger::None,
                              "",
                              1,
                              {"[PLINTH] The motor module's version reply was short: 4 of 9 bytes (-4)"}},
                      // The test's own listener holds the port in this network namespace.
                      EndCase{"PortTaken",
                              {},
                              Trigger::TakePort,
                              "",
                              2,
                              {"[PLINTH] Could not listen on port {port} (-3)\n",
                               "[PLINTH] Could not listen on port {port} of >127.0.0.1<: Address already in use\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A machine that holds the simulator up past PLINTH's bound for the version
// reply, played by a simulator silenced behind the rig's back (by a command
// before the start, not by a fault the test asks for): PLINTH's start-up
// ends there. Each wait of the rig for PLINTH then says so at once, in place
// of a missing port, log line or exit code.
struct RigWait {
    const char* name;
    void (*wait)(PlinthRig&);
};
void PrintTo(const RigWait& w, std::ostream* os) { *os << w.name; }

class PlinthRigWaits : public ::testing::TestWithParam<RigWait> {};

TEST_P(PlinthRigWaits, NameTheMotorModuleThatMissedTheBound) {
    PlinthRig rig;
    ASSERT_TRUE(rig.sim().command("--fault=silence"));
    ASSERT_TRUE(rig.start());
    EXPECT_NONFATAL_FAILURE(GetParam().wait(rig), "PLINTH's start-up ended: the motor module did not answer");
    EXPECT_TRUE(rig.motorModuleMissedTheBound()) << rig.log();
}

INSTANTIATE_TEST_SUITE_P(
    Waits, PlinthRigWaits,
    ::testing::Values(RigWait{"ConnectNormal", [](PlinthRig& rig) { EXPECT_LT(rig.connectNormal(60000), 0); }},
                      RigWait{"ConnectTransfer", [](PlinthRig& rig) { EXPECT_LT(rig.connectTransfer(60000), 0); }},
                      RigWait{"WaitForLog",
                              [](PlinthRig& rig) { EXPECT_FALSE(rig.waitForLog("a line never written", 60000)); }},
                      RigWait{"WaitExit", [](PlinthRig& rig) { EXPECT_EQ(rig.waitExit(60000), 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a service manager's stop does (SIGTERM), a Ctrl-C, and a hang-up
// (the terminal or session gone, or the demo's supervisor handing one on):
// each shuts PLINTH down cleanly, and it ends as that signal, so that the
// stop is not taken for a failure.
struct StopSignal {
    const char* name;
    int signal;
};
void PrintTo(const StopSignal& s, std::ostream* os) { *os << s.name; }

const StopSignal kStopSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

class PlinthStop : public ::testing::TestWithParam<StopSignal> {};

TEST_P(PlinthStop, ShutsDownCleanlyAndEndsAsTheSignal) {
    PlinthRig rig;
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal();
    ASSERT_GE(client, 0);
    ASSERT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"});
    rig.signal(GetParam().signal);
    EXPECT_EQ(rig.waitExit(), -1);
    EXPECT_EQ(rig.endSignal(), GetParam().signal);
    // Its sockets were closed on the way: the client sees the end.
    EXPECT_TRUE(readAnswer(client, 2000).command.empty());
    EXPECT_LT(PlinthRig::connectTo(rig.normalPort(), 200), 0);
    // The shut-down ran: it gives the serial lines back as it closes them.
    EXPECT_FALSE(heldExclusively(rig.console().path()));
    EXPECT_FALSE(heldExclusively(rig.usb().path()));
    EXPECT_FALSE(heldExclusively(rig.sim().devicePath()));
    ::close(client);
}

INSTANTIATE_TEST_SUITE_P(Signals, PlinthStop, ::testing::ValuesIn(kStopSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo's supervisor (run.sh) starts PLINTH again after RESTART_PROGRAM
// and REBOOT_SYSTEM, as the device's launcher does; SHUTDOWN_SYSTEM ends it.
TEST(PlinthUnderTheSupervisor, RestartAndRebootStartItAgainAndShutdownEndsIt) {
    RigOptions options;
    options.supervised = true;
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const struct {
        const char* word;
        const char* line;
    } ends[] = {
        {"RESTART_PROGRAM", "supervise-plinth: PLINTH ended with exit code 4: starting it again"},
        {"REBOOT_SYSTEM", "supervise-plinth: PLINTH ended with exit code 5: starting it again"},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.word);
        const int client = rig.connectNormal();
        ASSERT_GE(client, 0);
        EXPECT_EQ(exchange(client, packet(end.word), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
        ::close(client);
        // The old PLINTH has ended before the next connection is tried.
        EXPECT_TRUE(rig.waitForLog(end.line, 20000)) << rig.log();
        EXPECT_TRUE(rig.running());
    }
    const int client = rig.connectNormal(20000);
    ASSERT_GE(client, 0);
    EXPECT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_EQ(rig.countInLog("has started from <"), 3u);
    EXPECT_EQ(exchange(client, packet("SHUTDOWN_SYSTEM"), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    ::close(client);
    EXPECT_EQ(rig.waitExit(), 0);
    EXPECT_EQ(rig.countInLog("has started from <"), 3u);
}

// The demo's restart peer: the exam program asks it, after a link failure,
// to restart the controller. Only a restart request on its port starts
// PLINTH again; anything else that comes there leaves PLINTH running.
struct PeerCase {
    const char* name;
    linktest::Bytes sent;  // what a client writes to the peer's port, then closes
    bool restarts;
    const char* peerLine;  // what the peer logs about it
};
void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class RestartPeer : public ::testing::TestWithParam<PeerCase> {};

TEST_P(RestartPeer, StartsPlinthAgainOnlyOnARestartRequest) {
    const PeerCase& c = GetParam();
    RigOptions options;
    options.restartPeer = true;
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int first = rig.connectNormal();
    ASSERT_GE(first, 0);
    ASSERT_EQ(exchange(first, packet("PING"), 1), Words{"RE_SUCCESS"});

    const int request = PlinthRig::connectTo(rig.restartPort(), 10000);
    ASSERT_GE(request, 0);
    if (!c.sent.empty()) {
        ASSERT_EQ(::send(request, c.sent.data(), c.sent.size(), MSG_NOSIGNAL), ssize_t(c.sent.size()));
    }
    ::close(request);

    EXPECT_TRUE(rig.waitForLog(c.peerLine, 10000)) << rig.log();
    if (c.restarts) {
        EXPECT_TRUE(rig.waitForLog("supervise-plinth: restart request: starting PLINTH again", 20000)) << rig.log();
        // The old PLINTH shut down cleanly: its client saw the end.
        EXPECT_TRUE(readAnswer(first, 2000).command.empty());
        const int again = rig.connectNormal(20000);
        ASSERT_GE(again, 0);
        EXPECT_EQ(exchange(again, packet("PING"), 1), Words{"RE_SUCCESS"});
        EXPECT_EQ(rig.countInLog("has started from <"), 2u);
        ::close(again);
    } else {
        EXPECT_EQ(exchange(first, packet("PING"), 1), Words{"RE_SUCCESS"});
        EXPECT_EQ(rig.countInLog("has started from <"), 1u);
        EXPECT_EQ(rig.countInLog("starting PLINTH again"), 0u);
    }
    ::close(first);
    // Stopping the supervisor stops its peer too: the port is closed.
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(), 128 + SIGTERM);
    EXPECT_LT(PlinthRig::connectTo(rig.restartPort(), 1500), 0);
}

linktest::Bytes truncated(linktest::Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Requests, RestartPeer,
                         ::testing::Values(PeerCase{"RebootSystem", packet("REBOOT_SYSTEM"), true,
                                                    "restart-peer: REBOOT_SYSTEM: restarting PLINTH"},
                                           PeerCase{"RestartProgram", packet("RESTART_PROGRAM"), true,
                                                    "restart-peer: RESTART_PROGRAM: restarting PLINTH"},
                                           PeerCase{"OtherWord", packet("PING"), false, "restart-peer: ignored PING"},
                                           PeerCase{"CutShort", truncated(packet("REBOOT_SYSTEM"), 20), false,
                                                    "restart-peer: no request"},
                                           PeerCase{"NothingSent", {}, false, "restart-peer: no request"}),
                         [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

// PLINTH killed from outside mid-exam stays down until the exam program's
// link, having failed, sends its restart request; then it runs again, also
// for a supervisor without privileges: the killed PLINTH left its serial
// lines exclusive, which no one but root may open then.
class RestartPeerAfterAKill : public ::testing::TestWithParam<bool> {};

TEST_P(RestartPeerAfterAKill, StartsPlinthAgainOnTheRequest) {
    RigOptions options;
    options.restartPeer = true;
    options.withoutPrivileges = GetParam();
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int first = rig.connectNormal();
    ASSERT_GE(first, 0);
    ASSERT_EQ(exchange(first, packet("PING"), 1), Words{"RE_SUCCESS"});
    ::close(first);
    // The supervisor's children: the restart peer and PLINTH.
    const pid_t plinth = testsupport::childNamed(rig.pid(), "PLINTH");
    ASSERT_GT(plinth, 0);
    ASSERT_EQ(::kill(plinth, SIGKILL), 0);
    ASSERT_TRUE(rig.waitForLog("PLINTH ended by signal 9: waiting for a restart request", 10000)) << rig.log();
    // While PLINTH is down its port is held here, bound but not listening:
    // no server of a test running beside this one can take it meanwhile, and
    // a client is refused as it is while nothing serves the port.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    const int on = 1;
    ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(rig.normalPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(holder);
        const char* shared = std::getenv(testsupport::kSharedNetworkVariable);
        GTEST_SKIP() << "another program took PLINTH's port while it was down, in a network shared with it ("
                     << (shared ? shared : "not run through private-run") << ")";
    }
    EXPECT_LT(PlinthRig::connectTo(rig.normalPort(), 500), 0);
    EXPECT_TRUE(rig.running());

    const int request = PlinthRig::connectTo(rig.restartPort(), 10000);
    ASSERT_GE(request, 0);
    const Bytes reboot = packet("REBOOT_SYSTEM");
    ::close(holder);
    ASSERT_EQ(::send(request, reboot.data(), reboot.size(), MSG_NOSIGNAL), ssize_t(reboot.size()));
    ::close(request);
    const int again = rig.connectNormal(20000);
    ASSERT_GE(again, 0) << rig.log();
    EXPECT_EQ(exchange(again, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_EQ(rig.countInLog("has started from <"), 2u);
    ::close(again);
}

INSTANTIATE_TEST_SUITE_P(Supervisors, RestartPeerAfterAKill, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithoutPrivileges" : "AsTheTestsUser");
                         });

// Stopping the demo stops PLINTH: the supervisor hands the signal on
// (SIGTERM, SIGINT or SIGHUP), PLINTH shuts down cleanly, and the supervisor
// ends with the signal's status.
class PlinthUnderTheSupervisorStop : public ::testing::TestWithParam<StopSignal> {};

TEST_P(PlinthUnderTheSupervisorStop, TheSignalIsHandedOnToPlinth) {
    RigOptions options;
    options.supervised = true;
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal();
    ASSERT_GE(client, 0);
    ASSERT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"});
    rig.signal(GetParam().signal);
    EXPECT_EQ(rig.waitExit(), 128 + GetParam().signal);
    EXPECT_TRUE(readAnswer(client, 2000).command.empty());
    EXPECT_EQ(rig.countInLog("starting it again"), 0u);
    EXPECT_FALSE(heldExclusively(rig.console().path()));
    EXPECT_FALSE(heldExclusively(rig.usb().path()));
    EXPECT_FALSE(heldExclusively(rig.sim().devicePath()));
    ::close(client);
}

INSTANTIATE_TEST_SUITE_P(Signals, PlinthUnderTheSupervisorStop, ::testing::ValuesIn(kStopSignals),
                         [](const auto& info) { return std::string(info.param.name); });

class PlinthConsole : public PlinthClientTest {
protected:
    void SetUp() override { startAndConnect(); }
};

TEST_F(PlinthConsole, EchoesOtherKeysAndLogsTheCommandKeys) {
    const std::string banner = "has started from <";
    EXPECT_NE(rig_.log().find(banner), std::string::npos);
    ASSERT_TRUE(rig_.console().send("x"));
    const std::string echo = "[PLINTH] COM1: x\r\n";
    const Bytes got = rig_.console().receive(echo.size(), 10000);
    EXPECT_EQ(std::string(got.begin(), got.end()), echo);

    ASSERT_TRUE(rig_.console().send("12"));
    EXPECT_TRUE(rig_.waitForLog("[PLINTH] COM1: CMD1"));
    EXPECT_TRUE(rig_.waitForLog("[PLINTH] COM1: CMD2"));
    EXPECT_TRUE(rig_.console().drain(100).empty());
}

// The screensaver appears after the idle time; only dispatched messages put it off.
class PlinthScreensaver : public ::testing::Test {
protected:
    static constexpr const char* kLine = "[PLINTH] Start Screensaver Mode -->";

    void startWith(int seconds) {
        RigOptions o;
        o.screensaverSeconds = seconds;
        rig_ = std::make_unique<PlinthRig>(o);
        ASSERT_TRUE(rig_->start());
        client_ = rig_->connectNormal();
        ASSERT_GE(client_, 0);
    }
    void TearDown() override {
        if (client_ >= 0) ::close(client_);
    }
    // Sends request every 200 ms until the screensaver shows or timeoutMs ends.
    bool keepSendingUntilScreensaver(const Bytes& request, int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (rig_->countInLog(kLine) > 0) return true;
            if (!writeBytes(client_, request)) return false;
            readAnswer(client_, 5000);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return rig_->countInLog(kLine) > 0;
    }

    std::unique_ptr<PlinthRig> rig_;
    int client_ = -1;
};

TEST_F(PlinthScreensaver, ShowsAfterTheIdleTime) {
    startWith(1);
    EXPECT_TRUE(rig_->waitForLog(kLine));
    EXPECT_TRUE(waitForFramePixel(rig_->framePath(), 400, 300, kScreensaverColour));
    // It stays shown: no second start until a message arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(rig_->countInLog(kLine), 1u);
}

TEST_F(PlinthScreensaver, SwitchingTheGlareRingOffBecomesTheLastResult) {
    startWith(1);
    EXPECT_EQ(exchange(client_, packet("SET_FILTER", {4}), 2), (Words{"RE_RECEIVED", "RE_FAIL"}));
    ASSERT_TRUE(rig_->waitForLog(kLine));
    EXPECT_EQ(exchange(client_, packet("REMOUNT_RW"), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
}

TEST_F(PlinthScreensaver, RefusedPacketsDoNotPutItOff) {
    startWith(1);
    EXPECT_TRUE(keepSendingUntilScreensaver(withLeadIn(packet("PING"), 0x00), 8000));
}

TEST_F(PlinthScreensaver, PingsPutItOff) {
    startWith(2);
    EXPECT_FALSE(keepSendingUntilScreensaver(packet("PING"), 3000));
    EXPECT_TRUE(rig_->waitForLog(kLine));
}

}  // namespace
