#pragma once
// The command loop as a motor command that holds it sees it: each poll its
// module answers keeps the service's watchdog fed, as the loop's own passes
// would, and each wait looks for a stop as the loop's next pass would.
#include <functional>
#include <utility>

#include "plinth/app/ServiceNotices.h"
#include "plinth/motors/CommandWatch.h"

namespace plinth {

class LoopWatch : public CommandWatch {
public:
    // stopAsked: what the loop would end on at its next pass.
    LoopWatch(ServiceNotices& notices, std::function<bool()> stopAsked)
        : notices_(notices), stopAsked_(std::move(stopAsked)) {}

    void answered() override { notices_.commandAnswered(ServiceNotices::Clock::now()); }
    bool stopAsked() override { return stopAsked_(); }

private:
    ServiceNotices& notices_;
    std::function<bool()> stopAsked_;
};

}  // namespace plinth
