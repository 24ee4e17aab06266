// test-keeper: ends what a test left running, however the test ended.
//
//   test-keeper watch PID NAME=VALUE
//   test-keeper run -- COMMAND [ARGUMENTS...]
//
// watch: once the process PID (the test, this keeper's parent at its start)
// has ended, every process whose environment holds the entry NAME=VALUE is
// sent SIGKILL, and each is named in one line on standard error. The test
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
// run: runs COMMAND as a subreaper, so that whatever it starts stays this
// keeper's descendant in any session, even once its parent has ended, and
// reaps each such orphan at its end (a zombie would answer kill -0 as if it
// ran). Once COMMAND has ended, everything still running below the keeper
// is sent SIGKILL and named in one line, and the keeper ends with 1; else
// with COMMAND's exit code (128 + the signal that ended it). Nothing left
// holds COMMAND's output open after that, so that whoever reads it to its
// end is not held up.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the keeper goes on ending what it found: a process may start
// another while it is being ended (a supervisor restarting its program).
constexpr auto kEndBound = std::chrono::seconds(10);

int usage() {
    std::fprintf(stderr,
                 "usage: test-keeper watch PID NAME=VALUE\n"
                 "       test-keeper run -- COMMAND [ARGUMENTS...]\n");
    return 2;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Stat {
    char state = 0;  // 0: gone
    pid_t parent = 0;
    pid_t session = 0;
    unsigned long flags = 0;
    unsigned long long started = 0;  // clock ticks after boot
};

Stat statOf(pid_t pid) {
    Stat s;
    const std::string text = readWhole("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = text.rfind(')');  // the name may hold blanks and brackets
    if (close == std::string::npos) return s;
    std::istringstream fields(text.substr(close + 2));
    long group = 0, parent = 0, session = 0;
    std::string skip;
    fields >> s.state >> parent >> group >> session;
    // tty_nr, tpgid, then flags; then 10 fields more to the start time.
    fields >> skip >> skip >> s.flags;
    for (int i = 0; i < 10; ++i) fields >> skip;
    fields >> s.started;
    if (!fields) s = Stat{};
    s.parent = static_cast<pid_t>(parent);
    s.session = static_cast<pid_t>(session);
    return s;
}

// Whether the process still runs: neither gone nor a zombie, nor on its
// way out (a SIGKILL pending, or its exit begun).
bool runs(pid_t pid) {
    constexpr unsigned long kExiting = 0x4;  // PF_EXITING
    const Stat s = statOf(pid);
    if (s.state == 0 || s.state == 'Z' || s.state == 'X' || (s.flags & kExiting) != 0) return false;
    std::istringstream status(readWhole("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            const unsigned long long pending = std::strtoull(line.c_str() + 7, nullptr, 16);
            if (pending & (1ULL << (SIGKILL - 1))) return false;
        }
    return true;
}

// "sleep 600 (pid 123, session 120)": its command line, for the line.
std::string named(pid_t pid) {
    std::string command = readWhole("/proc/" + std::to_string(pid) + "/cmdline");
    while (!command.empty() && command.back() == '\0') command.pop_back();
    for (char& c : command)
        if (c == '\0') c = ' ';
    if (command.size() > 160) command = command.substr(0, 157) + "...";
    if (command.empty()) command = readWhole("/proc/" + std::to_string(pid) + "/comm");
    while (!command.empty() && command.back() == '\n') command.pop_back();
    return command + " (pid " + std::to_string(pid) + ", session " + std::to_string(statOf(pid).session) + ")";
}

std::vector<pid_t> processes() {
    std::vector<pid_t> all;
    DIR* proc = ::opendir("/proc");
    if (!proc) return all;
    while (const dirent* entry = ::readdir(proc))
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
            all.push_back(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)));
    ::closedir(proc);
    return all;
}

bool carries(pid_t pid, const std::string& mark) {
    const std::string environment = readWhole("/proc/" + std::to_string(pid) + "/environ");
    for (std::size_t at = 0; at < environment.size();) {
        const std::size_t end = environment.find('\0', at);
        const std::size_t length = (end == std::string::npos ? environment.size() : end) - at;
        if (environment.compare(at, length, mark) == 0) return true;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

// Every process below this one (its children, theirs, and so on).
std::vector<pid_t> descendants() {
    std::vector<pid_t> found;
    std::vector<pid_t> parents = {::getpid()};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir) continue;
        while (const dirent* task = ::readdir(dir)) {
            if (task->d_name[0] == '.') continue;
            std::istringstream children(readWhole(tasks + "/" + task->d_name + "/children"));
            for (pid_t child; children >> child;) {
                found.push_back(child);
                parents.push_back(child);
            }
        }
        ::closedir(dir);
    }
    return found;
}

// Sends SIGKILL to what `find` lists, again and again until it lists nothing
// that still runs (what was ended may have started more meanwhile), up to the
// bound; returns the names of all it ended. Two looks at least: a program
// started just before the test ended may take its mark only at its exec.
template <typename Find>
std::vector<std::string> endAll(Find find) {
    std::vector<std::string> ended;
    std::set<std::pair<pid_t, unsigned long long>> seen;
    const auto deadline = Clock::now() + kEndBound;
    for (int look = 0;; ++look) {
        bool any = false;
        for (const pid_t pid : find()) {
            if (pid == ::getpid() || !runs(pid)) continue;
            any = true;
            const std::string name = named(pid);
            const unsigned long long started = statOf(pid).started;
            ::kill(pid, SIGKILL);
            if (seen.insert({pid, started}).second) ended.push_back(name);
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

// Waits until the process has ended: through a pidfd where the kernel has
// them, else by looking at it every 100 ms (a pid taken by another process
// since counts as ended: its start time differs).
void waitForTheEndOf(pid_t pid, int pidfd, unsigned long long started) {
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    for (;;) {
        const Stat s = statOf(pid);
        if (s.state == 0 || s.state == 'Z' || s.state == 'X' || s.started != started) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

int watch(pid_t test, const std::string& mark) {
    // No descriptor of the test stays open in the keeper: a test that waits
    // for a pipe's end would wait for the keeper's too.
    if (::close_range(3, ~0U, 0) != 0)
        for (int fd = 3; fd < 65536; ++fd) ::close(fd);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, test, 0));
    const unsigned long long started = statOf(test).started;
    // The test is this keeper's parent while it waits for the "ready": a
    // parent that has changed has ended, whatever the pidfd refers to.
    const bool gone = ::getppid() != test;
    const pid_t keeper = gone ? 0 : ::fork();
    if (keeper < 0) {
        std::fprintf(stderr, "test-keeper: cannot leave the test's process tree: %s\n", std::strerror(errno));
        return 1;
    }
    if (keeper > 0) return 0;  // the test reaps this one; the keeper goes on below it, an orphan
    ::setsid();
    if (!gone) {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    }
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDOUT_FILENO), ::dup2(null, STDIN_FILENO);
    if (!gone) waitForTheEndOf(test, pidfd, started);
    const std::vector<std::string> ended = endAll([&] {
        std::vector<pid_t> marked;
        for (const pid_t pid : processes())
            if (carries(pid, mark)) marked.push_back(pid);
        return marked;
    });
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

int run(char** command) {
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::fprintf(stderr, "test-keeper: cannot take over what %s leaves: %s\n", command[0], std::strerror(errno));
        return 1;
    }
    pid_t child = -1;
    if (const int error = ::posix_spawnp(&child, command[0], nullptr, nullptr, command, environ); error != 0) {
        std::fprintf(stderr, "test-keeper: cannot start %s: %s\n", command[0], std::strerror(error));
        return 127;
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
        for (const pid_t pid : descendants())
            if (runs(pid) && readWhole("/proc/" + std::to_string(pid) + "/comm") == "test-keeper\n") return true;
        return false;
    };
    while (keeperRuns() && Clock::now() < keepers) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reapEnded();
    }
    const std::vector<std::string> ended = endAll([] { return descendants(); });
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
