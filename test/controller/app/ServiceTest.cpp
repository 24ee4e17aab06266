// PLINTH as a service sees it: what it tells its manager on NOTIFY_SOCKET
// (READY=1 only once its ports listen, the status text of a display wait,
// the command loop's keep-alive), each line's level where its standard
// error is the journal, and its arguments.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PlinthRig.h"
#include "TempFolder.h"
#include "plinth/app/ServiceNotices.h"

using namespace plinthtest;

namespace {

using Clock = std::chrono::steady_clock;

// The manager's end of NOTIFY_SOCKET: a datagram socket in a folder of the
// test's own.
class NotifySocket {
public:
    NotifySocket() : path_(folder_.file("notify")) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~NotifySocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::string variable() const { return "NOTIFY_SOCKET=" + path_; }

    // The next notification within timeoutMs; empty when none came.
    std::string next(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    // Notifications until one holds text, within timeoutMs; those before
    // it in seen. True when it came.
    bool waitFor(const std::string& text, int timeoutMs, std::vector<std::string>& seen) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            const std::string message = next(static_cast<int>(left));
            if (message.find(text) != std::string::npos) return true;
            if (!message.empty()) seen.push_back(message);
        }
    }

private:
    testsupport::TempDir folder_;
    std::string path_;
    int fd_ = -1;
};

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += "[" + m + "] ";
    return all;
}

TEST(PlinthService, ReadyComesOnceBothPortsListen) {
    NotifySocket manager;
    ASSERT_TRUE(manager.ok());
    RigOptions options;
    options.environment = {manager.variable()};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    std::vector<std::string> before;
    ASSERT_TRUE(manager.waitFor("READY=1", 30000, before)) << joined(before) << rig.log();
    // Ready means answering: both ports take a client at the first try.
    const int normal = PlinthRig::connectTo(rig.normalPort(), 1);
    const int transfer = PlinthRig::connectTo(rig.transferPort(), 1);
    EXPECT_GE(normal, 0) << "the normal port did not listen at READY=1";
    EXPECT_GE(transfer, 0) << "the transfer port did not listen at READY=1";
    if (normal >= 0) ::close(normal);
    if (transfer >= 0) ::close(transfer);
    // No watchdog asked for: no keep-alive.
    std::vector<std::string> after;
    EXPECT_FALSE(manager.waitFor("WATCHDOG=1", 500, after)) << joined(after);
    rig.signal(SIGTERM);
    EXPECT_TRUE(manager.waitFor("STOPPING=1", 10000, after)) << joined(after);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM);
}

// The keep-alive comes from the loop's passes at half the interval or more
// often, and only once the loop turns (after READY=1): the start-up, which
// systemd bounds by its start time-out, sends none.
TEST(PlinthService, TheLoopKeepsTheWatchdogAlive) {
    NotifySocket manager;
    ASSERT_TRUE(manager.ok());
    RigOptions options;
    options.environment = {manager.variable(), "WATCHDOG_USEC=400000"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    std::vector<std::string> before;
    ASSERT_TRUE(manager.waitFor("READY=1", 30000, before)) << joined(before) << rig.log();
    for (const std::string& m : before) EXPECT_EQ(m.find("WATCHDOG=1"), std::string::npos) << joined(before);
    // Counted over 2 s: at 200 ms or less apart, some ten; a busy machine
    // may delay a few, but a loop that keeps it alive sends them all along.
    int keptAlive = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (manager.next(static_cast<int>(left)) == "WATCHDOG=1") ++keptAlive;
    }
    EXPECT_GE(keptAlive, 4) << rig.log();
    // A loop that no longer turns (stopped) sends none.
    rig.signal(SIGSTOP);
    while (!manager.next(100).empty()) {
    }
    EXPECT_TRUE(manager.next(1000).empty()) << "a keep-alive while the loop was stopped";
    rig.signal(SIGCONT);
    EXPECT_EQ(manager.next(5000), "WATCHDOG=1");
}

TEST(PlinthService, TheStatusSaysWhatTheStartUpWaitsFor) {
    NotifySocket manager;
    ASSERT_TRUE(manager.ok());
    RigOptions options;
    // A display number no server of this test's network has.
    options.windowOn = ":987";
    options.environment = {manager.variable(), "PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    std::vector<std::string> seen;
    ASSERT_TRUE(manager.waitFor("STATUS=waiting for the X server :987, up to 30 s\n", 20000, seen))
        << joined(seen) << rig.log();
    EXPECT_TRUE(rig.waitForLog("; waiting up to 30 s for it")) << rig.log();
    // A stop during the wait is one like any other.
    rig.signal(SIGTERM);
    EXPECT_TRUE(manager.waitFor("STOPPING=1", 10000, seen)) << joined(seen);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM);
    for (const std::string& m : seen) EXPECT_EQ(m.find("READY=1"), std::string::npos) << joined(seen);
}

// The level is the writer's, the line's words stay as they are: a first
// start's missing file is an ordinary line, a refused value a warning, a
// port that cannot be opened a fault. A blank line of the banner is left
// out, so that no entry is a bare level.
TEST(PlinthService, EachLineCarriesItsLevelWhereStderrIsTheJournal) {
    const struct {
        const char* name;
        bool writeConfig;
        std::vector<std::string> configLines;
        std::vector<std::string> lines;  // each the whole of a line the run writes, or its start
    } runs[] = {
        {"a first start",
         false,
         {},
         {"<6>[PLINTH] ***************** PLINTH (", "<6>[PLINTH] InitCOM1Interface done.",
          "<6>[PLINTH] Could not read config file >", "<6>[PLINTH] Config file >",
          "<3>[PLINTH] InitCOM2Interface Failed!!"}},
        {"values refused",
         true,
         {"portnormal = 0x10", "porttransfer = 1e4"},
         {"<4>[PLINTH] Value >0x10< of portnormal is not a number: the default 3490 is used",
          "<6>[PLINTH] CONFIG_KEY_portnormal 3490",
          "<4>[PLINTH] Value >1e4< of porttransfer is not a number: the default 3590 is used",
          "<3>[PLINTH] InitCOM2Interface Failed!!"}},
    };
    for (const auto& run : runs) {
        RigOptions options;
        options.journalStream = true;
        options.motorPort = false;  // a start-up step that fails: COM2
        options.writeConfig = run.writeConfig;
        options.configLines = run.configLines;
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start()) << run.name;
        EXPECT_EQ(rig.waitExit(20000), 1) << run.name << rig.log();
        const std::string log = rig.log();
        for (const std::string& line : run.lines)
            EXPECT_NE(("\n" + log).find("\n" + line), std::string::npos) << run.name << ": " << line << "\n" << log;
        if (!run.writeConfig) {
            EXPECT_NE(log.find("< (No such file or directory)\n<6>[PLINTH] Config file >"), std::string::npos) << log;
        }
        // Every line begins with a level and holds text after it.
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.size() > 3 && line[0] == '<' && line[2] == '>') << run.name << ": >" << line << "<";
    }
}

// The service's manager records what it is told.
class RecordingManager : public plinth::platform::ServiceManager {
public:
    std::vector<std::string> told;
    std::chrono::microseconds interval{0};
    void notify(const std::string& assignments) override { told.push_back(assignments); }
    std::chrono::microseconds watchdogInterval() const override { return interval; }
};

TEST(ServiceNotices, KeepAliveAtHalfTheIntervalAndNoneWithoutAWatchdog) {
    using std::chrono::milliseconds;
    const Clock::time_point t0{};
    const struct {
        const char* name;
        milliseconds interval;
        std::vector<int> passesMs;  // when the loop turns, from t0
        std::size_t keptAlive;
    } cases[] = {
        {"no watchdog", milliseconds(0), {0, 100, 5000}, 0},
        {"the first pass at once, then every half interval", milliseconds(1000), {0, 100, 499, 500, 600, 1000}, 3},
        {"a late pass sends at once", milliseconds(1000), {0, 3000, 3100}, 2},
    };
    for (const auto& c : cases) {
        RecordingManager manager;
        manager.interval = c.interval;
        plinth::ServiceNotices notices(manager);
        for (const int ms : c.passesMs) notices.loopTurned(t0 + milliseconds(ms));
        EXPECT_EQ(manager.told.size(), c.keptAlive) << c.name;
        for (const std::string& m : manager.told) EXPECT_EQ(m, "WATCHDOG=1") << c.name;
    }
}

TEST(ServiceNotices, TheWaitsStatusIsOneLineAndLengthensTheStartTimeOut) {
    const struct {
        const char* display;
        long long seconds;
        std::string told;
    } cases[] = {
        {":0", 60, "STATUS=waiting for the X server :0, up to 60 s\nEXTEND_TIMEOUT_USEC=180000000"},
        {"", 5, "STATUS=waiting for the window system, up to 5 s\nEXTEND_TIMEOUT_USEC=125000000"},
        {":0\nREADY=1", 86400,
         "STATUS=waiting for the X server :0 READY=1, up to 86400 s\nEXTEND_TIMEOUT_USEC=86520000000"},
    };
    for (const auto& c : cases) {
        RecordingManager manager;
        plinth::ServiceNotices notices(manager);
        notices.displayWaitBegins(c.display, c.seconds);
        ASSERT_EQ(manager.told.size(), 1u);
        EXPECT_EQ(manager.told[0], c.told);
    }
}

// --help and --version answer and end; any other argument is refused with
// the usage and exit code 2, and nothing starts (no port, no console).
TEST(PlinthArguments, HelpAndVersionAnswerAnythingElseIsRefused) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;  // found in standard output
        std::string err;  // found in standard error
    } cases[] = {
        {{"--help"}, 0, "PLINTH_DISPLAY_WAIT", ""},
        {{"--version"}, 0, "PLINTH " PLINTH_VERSION "\n", ""},
        {{"--daemon"}, 2, "", "PLINTH: unknown argument >--daemon<\nusage: PLINTH"},
        {{"--help", "x"}, 2, "", "usage: PLINTH"},
        {{""}, 2, "", "usage: PLINTH"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir folder;
        testsupport::ChildProcess plinth;
        testsupport::ChildProcess::Options run;
        run.argv = {PLINTH_BINARY};
        run.argv.insert(run.argv.end(), c.arguments.begin(), c.arguments.end());
        run.pipeOutput = true;
        run.logFile = folder.file("stderr");
        // Were it to start, it would meet its ports and console here.
        run.environment = {"PATH=/usr/bin:/bin", "PLINTH_COM1=" + folder.file("none"),
                           "PLINTH_ONBOARD_FLASH=" + folder.file("flash")};
        ASSERT_TRUE(plinth.start(run));
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(plinth.output(), buffer, sizeof(buffer))) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        const std::string name = c.arguments[0];
        EXPECT_EQ(plinth.waitExit(10000), c.exitCode) << name;
        std::ifstream in(folder.file("stderr"));
        std::stringstream err;
        err << in.rdbuf();
        EXPECT_NE(out.find(c.out), std::string::npos) << name << ": " << out;
        EXPECT_NE(err.str().find(c.err), std::string::npos) << name << ": " << err.str();
        if (c.exitCode != 0) {
            EXPECT_EQ(out, "") << name;
        }
        EXPECT_EQ(err.str().find("[PLINTH]"), std::string::npos) << name << ": it started: " << err.str();
    }
}

}  // namespace
