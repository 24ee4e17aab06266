#pragma once
// What the controller tells its service manager, and when: the status text
// while the start-up waits for the window system (with a start time-out
// that lasts the wait), READY=1 once both ports listen, WATCHDOG=1 from the
// command loop's passes and from a command's answered polls of its module,
// STOPPING=1 at the shut-down. Nothing else of the controller knows the
// manager's words.
#include <chrono>
#include <string>

#include "plinth/platform/service/ServiceManager.h"

namespace plinth {

class ServiceNotices {
public:
    using Clock = std::chrono::steady_clock;

    explicit ServiceNotices(platform::ServiceManager& manager) : manager_(manager) {}

    // The display wait begins: up to waitSeconds for the window system
    // displayName names (empty where the surface names none).
    void displayWaitBegins(const std::string& displayName, long long waitSeconds);
    // The display is up; the rest of the start-up follows.
    void displayUp();
    // Both ports listen: the controller answers from here on.
    void ready(int normalPort, int transferPort);
    // One pass of the command loop; the keep-alive goes at half the
    // manager's interval, so that a pass late by less than that still counts.
    // None goes before ready: the start-up is bounded by its start time-out.
    void loopTurned(Clock::time_point now);
    // A command that holds the loop got an answer from its device: it is
    // still getting somewhere, and keeps the keep-alive going on the same rule.
    void commandAnswered(Clock::time_point now);
    void stopping();

    // What a status text says while the start-up waits for a window system.
    static std::string displayWaitStatus(const std::string& displayName, long long waitSeconds);

private:
    void keepAlive(Clock::time_point now);

    platform::ServiceManager& manager_;
    bool ready_ = false;  // READY=1 has been told
    bool kept_ = false;   // a keep-alive has been sent
    Clock::time_point lastKept_{};
};

}  // namespace plinth
