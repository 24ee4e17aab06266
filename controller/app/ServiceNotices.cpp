#include "plinth/app/ServiceNotices.h"

namespace plinth {
namespace {
// What the start may take beyond the display wait: the motors' start-up
// and reference search (bounded at 60 s), the ports; the unit's
// TimeoutStartSec for a start without a wait.
constexpr long long kStartAfterWaitSeconds = 120;
}  // namespace

std::string ServiceNotices::displayWaitStatus(const std::string& displayName, long long waitSeconds) {
    const std::string what = displayName.empty() ? "the window system" : "the X server " + displayName;
    return "waiting for " + what + ", up to " + std::to_string(waitSeconds) + " s";
}

void ServiceNotices::displayWaitBegins(const std::string& displayName, long long waitSeconds) {
    // The name goes into one line of the manager's status: a line break in
    // it would start an assignment of its own.
    std::string name = displayName;
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    // A wait longer than the unit's start time-out (PLINTH_DISPLAY_WAIT
    // raised for a late X session) must not end the start as timed out.
    const long long extendUsec = (waitSeconds + kStartAfterWaitSeconds) * 1000000LL;
    manager_.notify("STATUS=" + displayWaitStatus(name, waitSeconds) +
                    "\nEXTEND_TIMEOUT_USEC=" + std::to_string(extendUsec));
}

void ServiceNotices::displayUp() { manager_.notify("STATUS=starting: the motor module, the ports"); }

void ServiceNotices::ready(int normalPort, int transferPort) {
    manager_.notify("READY=1\nSTATUS=listening on ports " + std::to_string(normalPort) + " and " +
                    std::to_string(transferPort));
    ready_ = true;
}

void ServiceNotices::loopTurned(Clock::time_point now) { keepAlive(now); }

void ServiceNotices::commandAnswered(Clock::time_point now) { keepAlive(now); }

void ServiceNotices::keepAlive(Clock::time_point now) {
    if (!ready_) return;
    const std::chrono::microseconds interval = manager_.watchdogInterval();
    if (interval.count() <= 0) return;
    if (kept_ && now - lastKept_ < interval / 2) return;
    manager_.notify("WATCHDOG=1");
    kept_ = true;
    lastKept_ = now;
}

void ServiceNotices::stopping() { manager_.notify("STOPPING=1"); }

}  // namespace plinth
