#include "ProgramStop.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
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
    const pid_t target = options.group ? -pid : pid;
    ::kill(target, signal);
    if (options.resume && signal != SIGKILL) ::kill(target, SIGCONT);
    int status = -1;
    if (waitForEnd(pid, options.graceMs, status)) return status;

    const std::string sent = signalName(signal);
    std::string story = "program stop: " + name + " (pid " + std::to_string(pid) + ") still ran " +
                        std::to_string(options.graceMs) + " ms after " + sent;
    bool ended = false;
    if (signal != SIGKILL) {
        ::kill(target, signal);
        story += ": sent " + sent + " again";
        ended = waitForEnd(pid, options.graceMs, status);
        if (!ended) story += ", then SIGKILL " + std::to_string(options.graceMs) + " ms later";
    } else {
        story += ": sent SIGKILL again";
    }
    if (!ended) {
        ::kill(target, SIGKILL);
        ended = waitForEnd(pid, kKilledReapMs, status);
    }
    story += ended ? "; it ended" : "; not reaped " + std::to_string(kKilledReapMs) + " ms after SIGKILL: left to run";
    std::fprintf(stderr, "%s\n", story.c_str());
    return ended ? status : -1;
}

}  // namespace testsupport
