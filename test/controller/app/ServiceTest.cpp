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
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PlinthClientTest.h"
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
    int fd() const { return fd_; }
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

// A motor command that holds the loop while its module answers every poll
// (a reference search whose switches are never reached, tmcl-sim's
// never-arrive) keeps the watchdog fed, so that WatchdogSec bounds a loop
// that hangs, not a command's length. A loop that hangs in a command still
// goes silent: stopped (SIGSTOP), or waiting on a module that answers none
// of its polls.
// The manager's end, made before the rig that names it.
struct WithNotifySocket {
    NotifySocket manager_;
};

class PlinthWatchdogInACommand : protected WithNotifySocket, public PlinthClientTest {
protected:
    static RigOptions options(const NotifySocket& manager, long long watchdogUsec) {
        RigOptions o;
        o.environment = {manager.variable(), "WATCHDOG_USEC=" + std::to_string(watchdogUsec)};
        return o;
    }
    explicit PlinthWatchdogInACommand(long long watchdogUsec) : PlinthClientTest(options(manager_, watchdogUsec)) {}

    // Starts PLINTH, waits for READY=1 and moves the motors off the
    // switches the start-up's search left them on.
    void startOffTheSwitches() {
        ASSERT_TRUE(manager_.ok());
        startAndConnect();
        std::vector<std::string> before;
        ASSERT_TRUE(manager_.waitFor("READY=1", 30000, before)) << joined(before) << rig_.log();
        ASSERT_EQ(exchange(client_, linktest::packet("MOVE_DISPLAY", linktest::u32(100000)), 2),
                  (linktest::Words{"RE_RECEIVED", "RE_SUCCESS"}));
        ASSERT_EQ(exchange(client_, linktest::packet("SET_FILTER", {2}), 2),
                  (linktest::Words{"RE_RECEIVED", "RE_SUCCESS"}));
    }
    // Sends the request and collects the keep-alives (seconds since it was
    // sent) until its final answer or timeoutMs; the answer's word and time.
    struct Outcome {
        std::vector<double> keptAlive;
        std::string answer;
        double answeredAfter = -1;
    };
    Outcome collect(const linktest::Bytes& request, int timeoutMs, const std::function<void(double)>& meanwhile = {}) {
        Outcome out;
        while (!manager_.next(0).empty()) {
        }
        const Clock::time_point sent = Clock::now();
        const auto since = [&] { return std::chrono::duration<double>(Clock::now() - sent).count(); };
        if (!linktest::writeBytes(client_, request)) return out;
        int answers = 0;
        while (since() * 1000 < timeoutMs) {
            if (meanwhile) meanwhile(since());
            pollfd fds[2] = {{manager_.fd(), POLLIN, 0}, {client_, POLLIN, 0}};
            if (::poll(fds, 2, 100) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                if (manager_.next(0) == "WATCHDOG=1") out.keptAlive.push_back(since());
            }
            if (fds[1].revents & POLLIN) {
                const linktest::Answer a = linktest::readAnswer(client_, 5000);
                if (!a.ok) break;
                if (++answers < 2) continue;
                out.answer = a.command;
                out.answeredAfter = since();
                break;
            }
        }
        return out;
    }
    static std::string timesOf(const std::vector<double>& times) {
        std::ostringstream text;
        text.precision(2);
        text << std::fixed;
        for (const double t : times) text << t << " ";
        return text.str();
    }
};

class PlinthWatchdogShorterThanASearch : public PlinthWatchdogInACommand {
protected:
    PlinthWatchdogShorterThanASearch() : PlinthWatchdogInACommand(20000000) {}
};

// WatchdogSec 20 s, a reference search of 60 s: the keep-alives go on at
// half the interval all through it, and the search runs to its bound and is
// answered.
TEST_F(PlinthWatchdogShorterThanASearch, KeepsItFedAndTheSearchRunsToItsBound) {
    startOffTheSwitches();
    ASSERT_TRUE(rig_.sim().command("--fault=never-arrive"));
    const Outcome out = collect(linktest::packet("CALIBRATE", {6}), 90000);
    std::printf("keep-alives at (s after CALIBRATE): %s; answered %s after %.2f s\n", timesOf(out.keptAlive).c_str(),
                out.answer.c_str(), out.answeredAfter);
    EXPECT_EQ(out.answer, "RE_FAIL") << rig_.log();
    EXPECT_GE(out.answeredAfter, 59.0) << rig_.log();
    // No gap near the interval: from the request to the first, between
    // them, and from the last to the answer, each about half of it.
    std::vector<double> marks{0.0};
    marks.insert(marks.end(), out.keptAlive.begin(), out.keptAlive.end());
    marks.push_back(out.answeredAfter);
    for (std::size_t i = 1; i < marks.size(); ++i)
        EXPECT_LT(marks[i] - marks[i - 1], 15.0) << timesOf(out.keptAlive) << rig_.log();
    EXPECT_TRUE(rig_.running());
}

class PlinthWatchdogOfAHungCommand : public PlinthWatchdogInACommand {
protected:
    PlinthWatchdogOfAHungCommand() : PlinthWatchdogInACommand(2000000) {}
};

// WatchdogSec 2 s: during a search, a keep-alive every second; stopped for
// 3 s, none (its manager would end it); let go on, at once again.
TEST_F(PlinthWatchdogOfAHungCommand, AStoppedLoopSendsNoneDuringASearch) {
    startOffTheSwitches();
    ASSERT_TRUE(rig_.sim().command("--fault=never-arrive"));
    bool stopped = false, resumed = false;
    const Outcome out = collect(linktest::packet("CALIBRATE", {6}), 9000, [&](double t) {
        if (!stopped && t >= 3.0) {
            rig_.signal(SIGSTOP);
            stopped = true;
        } else if (!resumed && t >= 6.0) {
            rig_.signal(SIGCONT);
            resumed = true;
        }
    });
    rig_.signal(SIGCONT);
    std::printf("keep-alives at (s after CALIBRATE, stopped 3-6 s): %s\n", timesOf(out.keptAlive).c_str());
    const auto within = [&](double from, double to) {
        return std::count_if(out.keptAlive.begin(), out.keptAlive.end(), [&](double t) { return t > from && t < to; });
    };
    EXPECT_GE(within(0.0, 3.0), 2) << timesOf(out.keptAlive) << rig_.log();
    // A notification sent just before the stop may still be read after it.
    EXPECT_EQ(within(3.2, 6.0), 0) << timesOf(out.keptAlive);
    EXPECT_GE(within(6.0, 9.0), 2) << timesOf(out.keptAlive) << rig_.log();
    EXPECT_EQ(out.answer, "") << "the search ended before its bound";
}

// WatchdogSec 2 s: a move whose module falls silent once it is under way
// waits its 10 s bound on unanswered polls, and sends no keep-alive all the
// while; the loop sends them again once the command has failed.
TEST_F(PlinthWatchdogOfAHungCommand, AModuleThatAnswersNoPollSendsNone) {
    startOffTheSwitches();
    // The move's speed, its switch state and the move itself are answered.
    const std::size_t sent = rig_.sim().requests().size();
    ASSERT_TRUE(rig_.sim().command("--fault=silence"));
    ASSERT_TRUE(rig_.sim().command("--fault-after=" + std::to_string(sent + 3)));
    const Outcome out = collect(linktest::packet("MOVE_DISPLAY", linktest::u32(300000)), 20000);
    std::printf("keep-alives at (s after MOVE_DISPLAY): %s; answered %s after %.2f s\n", timesOf(out.keptAlive).c_str(),
                out.answer.c_str(), out.answeredAfter);
    EXPECT_EQ(out.answer, "RE_FAIL") << rig_.log();
    EXPECT_GE(out.answeredAfter, 9.5) << rig_.log();
    // Only the loop's own passes: before the request was read, and after the
    // answer (read in the same instant, in either order).
    for (const double t : out.keptAlive) EXPECT_TRUE(t < 0.1 || t > out.answeredAfter - 0.1) << timesOf(out.keptAlive);
    ASSERT_TRUE(rig_.sim().command("--fault=none"));
    EXPECT_EQ(manager_.next(3000), "WATCHDOG=1");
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

// The keep-alive comes at half the interval from the loop's passes and from
// a command's answered polls alike, and none before READY=1 (the start-up's
// own search included: the start time-out bounds it).
TEST(ServiceNotices, KeepAliveAtHalfTheIntervalAndNoneWithoutAWatchdog) {
    using std::chrono::milliseconds;
    const Clock::time_point t0{};
    enum Kind { Pass, Answer, Ready };
    struct Event {
        int ms;  // from t0
        Kind kind;
    };
    const struct {
        const char* name;
        milliseconds interval;
        std::vector<Event> events;
        std::size_t keptAlive;
    } cases[] = {
        {"no watchdog", milliseconds(0), {{0, Ready}, {0, Pass}, {100, Answer}, {5000, Pass}}, 0},
        {"the first pass at once, then every half interval",
         milliseconds(1000),
         {{0, Ready}, {0, Pass}, {100, Pass}, {499, Pass}, {500, Pass}, {600, Pass}, {1000, Pass}},
         3},
        {"a late pass sends at once", milliseconds(1000), {{0, Ready}, {0, Pass}, {3000, Pass}, {3100, Pass}}, 2},
        {"a command's answers, as passes",
         milliseconds(1000),
         {{0, Ready}, {0, Pass}, {400, Answer}, {500, Answer}, {900, Answer}, {1000, Answer}, {1400, Pass}},
         3},
        {"none before ready", milliseconds(1000), {{0, Pass}, {100, Answer}, {2000, Answer}}, 0},
        {"the first after ready at once",
         milliseconds(1000),
         {{0, Answer}, {600, Answer}, {700, Ready}, {700, Pass}, {800, Answer}},
         1},
    };
    for (const auto& c : cases) {
        RecordingManager manager;
        manager.interval = c.interval;
        plinth::ServiceNotices notices(manager);
        for (const Event& e : c.events) {
            const Clock::time_point at = t0 + milliseconds(e.ms);
            if (e.kind == Ready) notices.ready(1, 2);
            if (e.kind == Pass) notices.loopTurned(at);
            if (e.kind == Answer) notices.commandAnswered(at);
        }
        std::size_t keptAlive = 0;
        for (const std::string& m : manager.told) {
            if (m.rfind("READY=1", 0) == 0) continue;
            EXPECT_EQ(m, "WATCHDOG=1") << c.name;
            ++keptAlive;
        }
        EXPECT_EQ(keptAlive, c.keptAlive) << c.name;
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
