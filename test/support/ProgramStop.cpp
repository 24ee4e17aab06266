#include "ProgramStop.h"

#include "plinth/platform/process/Processes.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>
#include <thread>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

long long msLeft(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// 0 while the child runs, 1 once reaped, -1 when it is no child of ours.
int reap(pid_t pid, int& status) {
    for (;;) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return 1;
        if (got == 0) return 0;
        if (errno != EINTR) {
            status = -1;
            return -1;
        }
    }
}

// Whether a process of the group other than a zombie is left. kill's test
// counts zombies too: a member whose parent has ended is reaped by whoever
// takes it over, which may be slow to, or never do so.
bool groupRuns(pid_t group) {
    if (::kill(-group, 0) != 0 && errno == ESRCH) return false;
    const std::vector<pid_t> all = plinth::platform::allProcesses();
    if (all.empty()) return true;  // none can be told apart: the group counts as running until the bound
    for (const pid_t pid : all) {
        const plinth::platform::ProcessStat s = plinth::platform::statOf(pid);
        if (s.group == group && !s.ended()) return true;
    }
    return false;
}

// What a stop has seen of the stopped program so far.
struct Stopping {
    pid_t pid;
    bool group;
    bool leaderReaped = false;
    int status = -1;  // the leader's, once reaped
};

// Waits up to timeoutMs for the child's end and, for a group, for that of
// every other process of the group too (which outlive the child as
// orphans): only then has the stop ended what it started.
bool waitForStop(Stopping& s, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!s.leaderReaped) {
        if (!waitForEnd(s.pid, timeoutMs, s.status)) return false;
        s.leaderReaped = true;
    }
    if (!s.group) return true;
    for (;;) {
        // Members that this process took over (as a subreaper) are its to reap.
        int ignored = 0;
        while (::waitpid(-s.pid, &ignored, WNOHANG) > 0) {
        }
        if (!groupRuns(s.pid)) return true;
        const long long left = msLeft(deadline);
        if (left <= 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
    }
}

std::string signalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

}  // namespace

bool waitForEnd(pid_t pid, int timeoutMs, int& status) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A pidfd turns readable the moment the child ends, so that the end is
    // seen when it happens; where the kernel has none, the wait polls.
    // Through syscall: the C library's pidfd header declares its functions
    // without C linkage for C++.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int ended = 0;
    for (;;) {
        ended = reap(pid, status);
        if (ended != 0) break;
        const long long left = msLeft(deadline);
        if (left <= 0) break;
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));  // an EINTR just goes round again
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 2 ? left : 2));
        }
    }
    if (fd >= 0) ::close(fd);
    return ended != 0;
}

int stopProgram(pid_t pid, int signal, const std::string& name, const StopOptions& options) {
    if (pid <= 0) {
        // kill would take 0 for this process's own group, -1 for every process.
        std::fprintf(stderr, "program stop: %s has no process id (%d): nothing stopped\n", name.c_str(),
                     static_cast<int>(pid));
        return -1;
    }
    bool group = options.group;
    if (group && (::getpgid(pid) != pid || pid == ::getpgrp())) {
        // A group that the child does not lead may be this process's own.
        std::fprintf(stderr, "program stop: %s (pid %d) leads no process group of its own: stopped alone\n",
                     name.c_str(), static_cast<int>(pid));
        group = false;
    }
    const pid_t target = group ? -pid : pid;
    ::kill(target, signal);
    if (options.resume && signal != SIGKILL) ::kill(target, SIGCONT);
    Stopping stopping{pid, group};
    if (waitForStop(stopping, options.graceMs)) return stopping.status;

    const std::string sent = signalName(signal);
    const std::string who = stopping.leaderReaped ? name + "'s group" : name;
    std::string story = "program stop: " + who + " (pid " + std::to_string(pid) + ") still ran " +
                        std::to_string(options.graceMs) + " ms after " + sent;
    bool ended = false;
    if (signal != SIGKILL) {
        ::kill(target, signal);
        story += ": sent " + sent + " again";
        ended = waitForStop(stopping, options.graceMs);
        if (!ended) story += ", then SIGKILL " + std::to_string(options.graceMs) + " ms later";
    } else {
        story += ": sent SIGKILL again";
    }
    if (!ended) {
        ::kill(target, SIGKILL);
        ended = waitForStop(stopping, kKilledReapMs);
    }
    story += ended ? "; it ended" : "; not reaped " + std::to_string(kKilledReapMs) + " ms after SIGKILL: left to run";
    std::fprintf(stderr, "%s\n", story.c_str());
    return ended ? stopping.status : -1;
}

ProcessState stateOf(pid_t pid) {
    const plinth::platform::ProcessStat s = plinth::platform::statOf(pid);
    return {s.state, s.parent, s.group, s.session};
}

}  // namespace testsupport
