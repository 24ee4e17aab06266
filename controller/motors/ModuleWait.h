#pragma once
// One wait of a motor command for its module (a motor to arrive, a switch to
// be reached), bounded by a soft timer of its own. Each poll the module
// answers tells the command's watch, but only within the wait's bound: a
// wait that outlives it (a timer that never fires) makes no progress that
// counts, and falls as silent as a loop that hangs.
#include <chrono>
#include <cstdint>

#include "plinth/motors/CommandWatch.h"

namespace plinth {

class ModuleWait {
public:
    // watch may be null: nothing is told, no stop is ever asked.
    ModuleWait(CommandWatch* watch, std::uint32_t boundMs)
        : watch_(watch), end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs)) {}

    void answered() const {
        if (watch_ && std::chrono::steady_clock::now() <= end_) watch_->answered();
    }
    bool stopAsked() const { return watch_ && watch_->stopAsked(); }

private:
    CommandWatch* watch_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace plinth
