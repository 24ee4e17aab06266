// A program that sleeps through its stop signal ends all the same, soon:
// the stop sends the signal again, then SIGKILL, and says so in one line.
// The stand-in (term-counter) ends on the SIGTERM its case names, or on
// none; it is stopped through the test support's own stops, as the tests
// stop their servers and programs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PrivateXServer.h"
#include "ProgramStop.h"
#include "TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::ChildProcess;
using testsupport::PrivateXServer;

// Far above the stop's own worst case (two graces and a reap), far below
// a stop that waits for the stand-in's end alone.
constexpr int kWatchdogMs = 15000;
constexpr double kBoundSeconds = 10.0;

enum class Path { XServerKill, ChildProcessEnd, ChildSessionEnd, ChildGroupEnd };

struct StopCase {
    const char* name;
    Path path;
    int endsOn;        // the SIGTERM the stand-in ends on; 0: none
    const char* line;  // what the stop's line says after the name and pid, or "" for no line
    // The SIGTERM a member of the stand-in's group ends on (0: none), or -1
    // for a stand-in without one.
    int memberEndsOn = -1;
    bool lineNamesTheGroup = false;  // the stand-in had ended, its member not
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// Standard error into a file while it lives; what went there is then
// written on to the real one, so that the test's log keeps it.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO), ::close(fd);
    }
    std::string finish() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        std::ifstream in(path_);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fputs(text.c_str(), stderr);
        return text;
    }
    ~StderrCapture() {
        if (saved_ >= 0) finish();
    }

private:
    std::string path_;
    int saved_ = -1;
};

// Kills the stand-in from outside when the stop has not ended it in
// kWatchdogMs, so that a stop that waits for ever fails the test instead of
// hanging it. Through a pidfd: once reaped, its number may be another's.
class Watchdog {
public:
    explicit Watchdog(pid_t pid)
        : pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
        if (pidfd_ >= 0) ::close(pidfd_);
    }
    bool valid() const { return pidfd_ >= 0; }
    bool fired() const { return fired_; }
    // Whether the stand-in still exists (running, or not yet reaped).
    bool alive() const { return ::syscall(SYS_pidfd_send_signal, pidfd_, 0, nullptr, 0) == 0; }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(kWatchdogMs), [this] { return done_; })) {
            fired_ = true;
            ::syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0);
        }
    }
    int pidfd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// A member of the stand-in's group, which the stop must end too: no child
// of this process, so seen through a pidfd, which turns readable once it
// has ended, reaped or not. Killed when the object goes, should the stop
// have left it running.
class Member {
public:
    explicit Member(pid_t pid) : pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~Member() {
        if (pidfd_ < 0) return;
        if (!ended()) ::syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0);
        ::close(pidfd_);
    }
    bool valid() const { return pidfd_ >= 0; }
    bool ended() const {
        pollfd p{pidfd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    int pidfd_;
};

std::string readLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

class ProgramStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ProgramStop, EndsWithinTheBoundAndALineSaysWhatItTook) {
    const StopCase& c = GetParam();
    const std::vector<std::string> standIn = {TERM_COUNTER_BINARY, "--ends-on=" + std::to_string(c.endsOn)};
    testsupport::TempDir folder("program-stop");
    ASSERT_FALSE(folder.path().empty());

    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<Member> member;
    pid_t pid = 0;
    std::string name;
    if (c.path == Path::XServerKill) {
        server = std::make_unique<PrivateXServer>(PrivateXServer::runningInstead(standIn, 64, 64));
        ASSERT_FALSE(server->name().empty()) << "the stand-in did not come up";
        pid = testsupport::childNamed(::getpid(), "term-counter");
        name = "Xvfb " + server->name();
    } else {
        child = std::make_unique<ChildProcess>();
        ChildProcess::Options run;
        run.argv = standIn;
        if (c.memberEndsOn >= 0) run.argv.push_back("--member-ends-on=" + std::to_string(c.memberEndsOn));
        run.pipeOutput = true;
        run.ownSession = c.path == Path::ChildSessionEnd;
        run.ownProcessGroup = c.path == Path::ChildGroupEnd;
        ASSERT_TRUE(child->start(run));
        const std::string ready = readLine(child->output());
        if (c.memberEndsOn < 0) {
            ASSERT_EQ(ready, "ready") << "the stand-in did not come up";
        } else {
            ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the stand-in did not come up: \"" << ready << "\"";
            member = std::make_unique<Member>(static_cast<pid_t>(std::stol(ready.substr(6))));
            ASSERT_TRUE(member->valid()) << "its member is gone before the stop";
        }
        pid = child->pid();
        name = c.lineNamesTheGroup ? "term-counter's group" : "term-counter";
    }
    ASSERT_GT(pid, 0);
    Watchdog watchdog(pid);
    ASSERT_TRUE(watchdog.valid());

    StderrCapture capture(folder.file("stderr"));
    const Clock::time_point start = Clock::now();
    if (server)
        server->kill(SIGTERM);
    else
        child.reset();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string said = capture.finish();

    EXPECT_FALSE(watchdog.fired()) << "the stop waited on; the stand-in was killed from outside after " << kWatchdogMs
                                   << " ms";
    EXPECT_LT(took, kBoundSeconds);
    EXPECT_FALSE(watchdog.alive()) << "the stand-in was not reaped";
    if (member) {
        EXPECT_TRUE(member->ended()) << "the stop returned while a member of the stand-in's group still ran";
    }
    if (*c.line == '\0') {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said, "program stop: " + name + " (pid " + std::to_string(pid) + ") still ran " +
                            std::to_string(testsupport::kStopGraceMs) + " ms after SIGTERM: " + c.line + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoppedPrograms, ProgramStop,
    ::testing::Values(
        StopCase{"XServerKillEndsOnTheFirstTerm", Path::XServerKill, 1, ""},
        StopCase{"XServerKillSleepsThroughTheFirstTerm", Path::XServerKill, 2, "sent SIGTERM again; it ended"},
        StopCase{"XServerKillSleepsThroughEveryTerm", Path::XServerKill, 0,
                 "sent SIGTERM again, then SIGKILL 2000 ms later; it ended"},
        StopCase{"ChildProcessEndEndsOnTheFirstTerm", Path::ChildProcessEnd, 1, ""},
        StopCase{"ChildProcessEndSleepsThroughTheFirstTerm", Path::ChildProcessEnd, 2, "sent SIGTERM again; it ended"},
        StopCase{"ChildProcessEndSleepsThroughEveryTerm", Path::ChildProcessEnd, 0,
                 "sent SIGTERM again, then SIGKILL 2000 ms later; it ended"},
        StopCase{"ChildSessionEndSleepsThroughTheFirstTerm", Path::ChildSessionEnd, 2, "sent SIGTERM again; it ended"},
        // A group's stop waits for every member, with the same bound.
        StopCase{"ChildGroupEndEveryMemberEndsOnTheFirstTerm", Path::ChildGroupEnd, 1, "", 1},
        StopCase{"ChildGroupEndAMemberSleepsThroughTheFirstTerm", Path::ChildGroupEnd, 1,
                 "sent SIGTERM again; it ended", 2, true},
        StopCase{"ChildGroupEndAMemberSleepsThroughEveryTerm", Path::ChildGroupEnd, 1,
                 "sent SIGTERM again, then SIGKILL 2000 ms later; it ended", 0, true},
        StopCase{"ChildSessionEndAMemberSleepsThroughEveryTerm", Path::ChildSessionEnd, 1,
                 "sent SIGTERM again, then SIGKILL 2000 ms later; it ended", 0, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A stop never signals a group that is not the stopped child's own: kill
// takes a number of 0 for the caller's own group, and a child that leads no
// group names none, or the caller's. Each case runs in a process of its own
// that leads a group of its own (the caller), which a stray signal to that
// group would end.
enum class Target { NoProcessId, AChildInTheCallersGroup, TheLeaderOfTheCallersGroup };

struct RefusalCase {
    const char* name;
    Target target;
    const char* line;  // after "program stop: pauser", with %d for the child's pid
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The caller's part: 0 when the stop returned what the case expects.
[[noreturn]] void stopAsTheCaller(Target target) {
    ::setpgid(0, 0);
    pid_t pid = 0;
    if (target != Target::NoProcessId) {
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;) ::pause();
        }
        if (pid < 0) ::_exit(3);
        if (target == Target::TheLeaderOfTheCallersGroup) {
            // The child leads a group, which the caller then joins.
            if (::setpgid(pid, pid) != 0 || ::setpgid(0, pid) != 0) ::_exit(3);
        }
    }
    testsupport::StopOptions group;
    group.group = true;
    const int status = testsupport::stopProgram(pid, SIGTERM, "pauser", group);
    const bool expected = pid == 0 ? status == -1 : status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    ::_exit(expected ? 0 : 1);
}

class ProgramStopRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ProgramStopRefusal, SignalsNoGroupButTheChildsOwn) {
    const RefusalCase& c = GetParam();
    testsupport::TempDir folder("program-stop-refusal");
    ASSERT_FALSE(folder.path().empty());
    const std::string said = folder.file("stderr");
    std::fflush(stderr);
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        const int fd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(3);
        stopAsTheCaller(c.target);
    }
    int status = 0;
    // Far above the stop's worst case; a caller that outlives it is killed.
    const bool ended = testsupport::waitForEnd(caller, kWatchdogMs + testsupport::kKilledReapMs, status);
    if (!ended) {
        ::kill(caller, SIGKILL);
        testsupport::waitForEnd(caller, testsupport::kKilledReapMs, status);
    }
    std::ifstream in(said);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ended) << "the stop waited on: " << line;
    ASSERT_FALSE(WIFSIGNALED(status)) << "the caller was ended by " << WTERMSIG(status) << ": " << line;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the stop's status was not the child's: " << line;
    const std::size_t pidAt = line.find("(pid ");
    const std::string pid = pidAt == std::string::npos ? "" : line.substr(pidAt + 5, line.find(')', pidAt) - pidAt - 5);
    std::string expected = std::string("program stop: pauser") + c.line + "\n";
    const std::size_t mark = expected.find("%d");
    if (mark != std::string::npos) expected.replace(mark, 2, pid);
    EXPECT_EQ(line, expected);
}

INSTANTIATE_TEST_SUITE_P(
    StoppedPrograms, ProgramStopRefusal,
    ::testing::Values(RefusalCase{"NoProcessId", Target::NoProcessId, " has no process id (0): nothing stopped"},
                      RefusalCase{"AChildInTheCallersGroup", Target::AChildInTheCallersGroup,
                                  " (pid %d) leads no process group of its own: stopped alone"},
                      RefusalCase{"TheLeaderOfTheCallersGroup", Target::TheLeaderOfTheCallersGroup,
                                  " (pid %d) leads no process group of its own: stopped alone"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
