// test-keeper: ends what a test left running, however the test ended.
//
//   test-keeper watch PID NAME=VALUE
//   test-keeper run -- COMMAND [ARGUMENTS...]
//
// watch: once the process PID (the test, this keeper's parent at its start)
// has ended, every process whose environment holds the entry NAME=VALUE is
// sent SIGKILL, and each is named in one line on standard error. A process
// is signalled through a pidfd opened before its mark was read, so that
// the SIGKILL reaches the process that carried the mark or none: a number
// may be given to another process in the meantime. The test
// gives that mark to every program it starts (KeptWithTheTest.h), and a
// program passes its environment on to what it starts, in any session or
// process group. The keeper says "ready" on standard output once it watches
// (its parent may then start its programs) and leaves the parent's process
// tree and session, so that a signal to the test's group or tree (a
// terminal's interrupt, ctest's time-out) does not end it with the test. A
// parent-death signal would do less: it ends the one child it is set in
// (not a supervisor's PLINTH, nor what left for a session of its own), it
// fires when the thread that started the child ends, not the process, and
// an exec of a set-user-id program clears it.
//
// run: runs COMMAND as a subreaper, with a watch of its own (above) for
// what COMMAND starts should the run itself be killed, and COMMAND ends
// with the run (a parent-death signal, which a set-user-id program would
// clear, as a script test starts none), so that whatever it starts stays this
// keeper's descendant in any session, even once its parent has ended, and
// reaps each such orphan at its end (a zombie would answer kill -0 as if it
// ran). Once COMMAND has ended, everything still running below the keeper
// is sent SIGKILL and named in one line, and the keeper ends with 1; else
// with COMMAND's exit code (128 + the signal that ended it). Nothing left
// holds COMMAND's output open after that, so that whoever reads it to its
// end is not held up.
//
// MIRELTA_TEST_KEEPER_PAUSE_MS=N (for the keeper's own test): a pause of N
// ms between the first look that found something to end and its signals,
// announced on standard error, standing in for a keeper that the machine
// does not run for that long.
#include "plinth/platform/process/Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using plinth::platform::ProcessHold;
using plinth::platform::statOf;

// How long the keeper goes on ending what it found: a process may start
// another while it is being ended (a supervisor restarting its program).
constexpr auto kEndBound = std::chrono::seconds(10);
// How long a run waits for its own watch to say it watches.
constexpr int kReadyMs = 20000;

int usage() {
    std::fprintf(stderr,
                 "usage: test-keeper watch PID NAME=VALUE\n"
                 "       test-keeper run -- COMMAND [ARGUMENTS...]\n");
    return 2;
}

// Whether the process still runs: neither gone nor a zombie, nor on its
// way out (a SIGKILL pending, or its exit begun).
bool runs(pid_t pid) {
    constexpr unsigned long kExiting = 0x4;  // PF_EXITING
    const plinth::platform::ProcessStat s = statOf(pid);
    if (s.ended() || (s.flags & kExiting) != 0) return false;
    const std::string status = plinth::platform::procFile(pid, "status");
    const std::uint64_t pending =
        plinth::platform::statusNumber(status, "SigPnd:", 16) | plinth::platform::statusNumber(status, "ShdPnd:", 16);
    return (pending & (1ULL << (SIGKILL - 1))) == 0;
}

// "sleep 600 (pid 123, session 120)": its command line, for the line.
std::string named(pid_t pid) {
    std::string command = plinth::platform::commandLineOf(pid);
    if (command.size() > 160) command = command.substr(0, 157) + "...";
    return command + " (pid " + std::to_string(pid) + ", session " + std::to_string(statOf(pid).session) + ")";
}

// The test-only pause between a look and its signals (0: none).
long pauseMs() {
    const char* text = std::getenv("MIRELTA_TEST_KEEPER_PAUSE_MS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

// Sends SIGKILL to what `find` lists and `belongs` takes as the test's,
// again and again until it lists nothing that still runs (what was ended
// may have started more meanwhile), up to the bound; returns the names of
// all it ended. Two looks at least: a program started just before the test
// ended may take its mark only at its exec. Each is held (a pidfd) before
// `belongs` reads it, and signalled through the hold: where its number was
// given to another process since the look, the signal reaches no one.
std::vector<std::string> endAll(const std::function<std::vector<pid_t>()>& find,
                                const std::function<bool(pid_t)>& belongs) {
    std::vector<std::string> ended;
    std::set<std::pair<pid_t, unsigned long long>> seen;
    long pause = pauseMs();
    const auto deadline = Clock::now() + kEndBound;
    for (int look = 0;; ++look) {
        std::vector<std::pair<ProcessHold, std::string>> found;
        for (const pid_t pid : find()) {
            if (pid == ::getpid()) continue;
            ProcessHold hold(pid);
            if (!hold.valid() || !belongs(pid) || !runs(pid)) continue;
            std::string name = named(pid);
            // Still the held process: what was read above was its own.
            if (hold.alive()) found.emplace_back(std::move(hold), std::move(name));
        }
        if (!found.empty() && pause > 0) {
            std::fprintf(stderr, "test-keeper: pausing %ld ms between its look and its signals\n", pause);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            pause = 0;
        }
        bool any = false;
        for (auto& [hold, name] : found) {
            if (!hold.signal(SIGKILL)) continue;  // it has ended meanwhile
            any = true;
            if (seen.insert({hold.identity().pid, hold.identity().started}).second) ended.push_back(name);
        }
        if ((!any && look >= 1) || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(any ? 10 : 20));
    }
    return ended;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += "\n  " + n;
    return text;
}

// Waits until the held process has ended: through its pidfd where the
// kernel has them, else by looking at it every 100 ms.
void waitForTheEndOf(const ProcessHold& test) {
    if (test.fd() >= 0) {
        pollfd p{test.fd(), POLLIN, 0};
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    while (test.identity().runs()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int watch(pid_t test, const std::string& mark) {
    // No descriptor of the test stays open in the keeper: a test that waits
    // for a pipe's end would wait for the keeper's too.
    if (::close_range(3, ~0U, 0) != 0)
        for (int fd = 3; fd < 65536; ++fd) ::close(fd);
    const ProcessHold held(test);
    // The test is this keeper's parent while it waits for the "ready": a
    // parent that has changed has ended, whatever the hold refers to.
    const bool gone = ::getppid() != test;
    const pid_t keeper = gone ? 0 : ::fork();
    if (keeper < 0) {
        std::fprintf(stderr, "test-keeper: cannot leave the test's process tree: %s\n", std::strerror(errno));
        return 1;
    }
    if (keeper > 0) return 0;  // the test reaps this one; the keeper goes on below it, an orphan
    ::setsid();
    if (!gone) {
        std::printf("ready %d\n", static_cast<int>(::getpid()));
        std::fflush(stdout);
    }
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDOUT_FILENO), ::dup2(null, STDIN_FILENO);
    if (!gone) waitForTheEndOf(held);
    const std::vector<std::string> ended = endAll(
        plinth::platform::allProcesses, [&](pid_t pid) { return plinth::platform::environmentHolds(pid, mark); });
    if (!ended.empty())
        std::fprintf(stderr, "test-keeper: the test (pid %d) has ended; ended what it had left running:%s\n",
                     static_cast<int>(test), joined(ended).c_str());
    return 0;
}

// Reaps every child that has ended, without waiting; true once none is left.
bool reapEnded() {
    for (;;) {
        const pid_t got = ::waitpid(-1, nullptr, WNOHANG);
        if (got > 0) continue;
        return got < 0 && errno == ECHILD;
    }
}

// A mark of this run's own, "MIRELTA_TEST_KEPT_<random>=<pid>", as a test
// program's keeper gives its programs.
std::string newMark() {
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto now = Clock::now().time_since_epoch().count();
        std::memcpy(random, &now, sizeof random);
    }
    char name[64];
    std::snprintf(name, sizeof name, "MIRELTA_TEST_KEPT_%02x%02x%02x%02x%02x%02x%02x%02x", random[0], random[1],
                  random[2], random[3], random[4], random[5], random[6], random[7]);
    return std::string(name) + "=" + std::to_string(::getpid());
}

// Starts this program's watch of the run and waits for its "ready": from
// then on whatever carries the mark ends with the run, however it ends.
bool startWatch(const std::string& mark) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return false;
    const pid_t first = ::fork();
    if (first < 0) {
        ::close(ready[0]), ::close(ready[1]);
        return false;
    }
    if (first == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        std::string self = "/proc/self/exe", mode = "watch", pid = std::to_string(::getppid()), copy = mark;
        char* argv[] = {self.data(), mode.data(), pid.data(), copy.data(), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string said;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReadyMs);
    while (said.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char chunk[32];
        const ssize_t got = ::read(ready[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        said.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(ready[0]);
    // The first one ends as soon as the watch has left it; one that has not
    // within the ready's bound (held up before its exec) is ended, said.
    const auto reaped = Clock::now() + std::chrono::milliseconds(kReadyMs);
    while (::waitpid(first, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= reaped) {
            std::fprintf(stderr, "test-keeper: the watch's first process (pid %d) still runs %d ms on: SIGKILL\n",
                         static_cast<int>(first), kReadyMs);
            ::kill(first, SIGKILL);
            while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return said.rfind("ready ", 0) == 0;
}

int run(char** command) {
    // Before the run takes over orphans: its watch leaves its tree as one.
    const std::string mark = newMark();
    if (!startWatch(mark)) {
        std::fprintf(stderr, "test-keeper: no watch of its own for %s\n", command[0]);
        return 1;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::fprintf(stderr, "test-keeper: cannot take over what %s leaves: %s\n", command[0], std::strerror(errno));
        return 1;
    }
    const pid_t keeper = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        std::fprintf(stderr, "test-keeper: cannot start %s: %s\n", command[0], std::strerror(errno));
        return 127;
    }
    if (child == 0) {
        // The command ends with the keeper; where the keeper ended before
        // the signal was set, it never would, so it ends now.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != keeper) ::_exit(127);
        const std::size_t at = mark.find('=');
        ::setenv(mark.substr(0, at).c_str(), mark.substr(at + 1).c_str(), 1);
        ::execvp(command[0], command);
        std::fprintf(stderr, "test-keeper: cannot start %s: %s\n", command[0], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(-1, &status, 0);
        if (got == child) break;
        if (got < 0 && errno != EINTR) {
            std::fprintf(stderr, "test-keeper: lost %s: %s\n", command[0], std::strerror(errno));
            return 1;
        }
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    reapEnded();
    // A test program's own keeper that COMMAND left (it lands here as an
    // orphan) is ending what its test left: it ends by itself, within its
    // bound.
    const auto keepers = Clock::now() + kEndBound;
    auto keeperRuns = [] {
        for (const pid_t pid : plinth::platform::descendantsOf(::getpid()))
            if (runs(pid) && plinth::platform::procFile(pid, "comm") == "test-keeper\n") return true;
        return false;
    };
    while (keeperRuns() && Clock::now() < keepers) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reapEnded();
    }
    // What runs below the run is its own; a number taken by another process
    // since the look is no longer below it.
    std::set<pid_t> below;
    const std::vector<std::string> ended = endAll(
        [&] {
            const std::vector<pid_t> all = plinth::platform::descendantsOf(::getpid());
            below.insert(all.begin(), all.end());
            return all;
        },
        [&](pid_t pid) {
            const pid_t parent = statOf(pid).parent;
            return parent == ::getpid() || below.count(parent) != 0;
        });
    // What was ended is reaped here, up to the bound: only then has it let
    // go of the output it held.
    const auto deadline = Clock::now() + kEndBound;
    while (!reapEnded() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended.empty()) return code;
    std::printf("FAILED: %s left running, ended now:%s\n", command[0], joined(ended).c_str());
    std::fflush(stdout);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "watch") == 0) {
        if (argc != 4) return usage();
        char* end = nullptr;
        const long pid = std::strtol(argv[2], &end, 10);
        const std::string mark = argv[3];
        if (*end != '\0' || pid <= 1 || mark.find('=') == std::string::npos || mark.front() == '=') return usage();
        return watch(static_cast<pid_t>(pid), mark);
    }
    if (argc >= 4 && std::strcmp(argv[1], "run") == 0 && std::strcmp(argv[2], "--") == 0) return run(argv + 3);
    return usage();
}
