/*
 * Tells when a thread last ran by comparing successive looks at its /proc status text.
 * Construction opens the file and takes a first count of context switches; lastRan reads it again
 * through the same descriptor and moves the time forward if the count changed or the thread is
 * busy. Each look overwrites the stored count without a lock, so one thread at a time may look.
 */
#include "plinth/platform/display/ThreadActivity.h"

#include "plinth/platform/process/Processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace plinth::platform {

// The path is resolved at the open, so the descriptor stays with the constructing thread whichever
// thread reads it later.
ThreadActivity::ThreadActivity(Clock::time_point ifUnknown)
    : ThreadActivity(::open("/proc/thread-self/status", O_RDONLY | O_CLOEXEC), ifUnknown) {}

ThreadActivity ThreadActivity::ofProcess(pid_t child, Clock::time_point ifUnknown) {
    const std::string path = "/proc/" + std::to_string(child) + "/status";
    return ThreadActivity(::open(path.c_str(), O_RDONLY | O_CLOEXEC), ifUnknown);
}

ThreadActivity::ThreadActivity(int status, Clock::time_point ifUnknown) : status_(status) {
    lastSwitches_ = sample().switches;
    lastRan_ = known() ? Clock::now() : ifUnknown;
}

ThreadActivity::ThreadActivity(ThreadActivity&& other) noexcept
    : status_(other.status_), lastSwitches_(other.lastSwitches_), lastRan_(other.lastRan_) {
    other.status_ = -1;
}

ThreadActivity::~ThreadActivity() {
    if (status_ >= 0) ::close(status_);
}

ThreadActivity::Sample ThreadActivity::sample() const {
    Sample s;
    if (status_ < 0) return s;
    // Read again from its start: the kernel writes the text anew.
    char buffer[4096];
    std::size_t length = 0;
    for (;;) {
        const ssize_t n = ::pread(status_, buffer + length, sizeof buffer - 1 - length, static_cast<off_t>(length));
        if (n > 0) {
            length += static_cast<std::size_t>(n);
            if (length < sizeof buffer - 1) continue;
        }
        if (n < 0) return s;
        break;
    }
    const std::string_view text(buffer, length);
    // The needle is 8 characters long with its newline and tab, hence state + 8 for the letter.
    const std::size_t state = text.find("\nState:\t");
    if (state == std::string_view::npos) return s;
    // R running or runnable, D an uninterruptible wait: neither waits on a peer.
    const std::string_view letter = text.substr(state + 8, 1);
    s.busy = letter == "R" || letter == "D";
    s.switches = statusNumber(text, "voluntary_ctxt_switches:") + statusNumber(text, "nonvoluntary_ctxt_switches:");
    s.read = true;
    return s;
}

ThreadActivity::Clock::time_point ThreadActivity::lastRan() {
    const Sample now = sample();
    // A failed read is no sign of running: time and count stay, and the quiet span goes on
    // growing.
    if (!now.read) return lastRan_;
    if (now.busy || now.switches != lastSwitches_) lastRan_ = Clock::now();
    lastSwitches_ = now.switches;
    return lastRan_;
}

}  // namespace plinth::platform
