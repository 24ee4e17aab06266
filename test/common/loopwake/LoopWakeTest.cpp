// The pause of a loop thread and its wake from other threads.
#include "loopwake/LoopWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// Long enough that a lost wake shows as a pause that ran out, never as a
// test that is merely slow on a busy machine.
constexpr milliseconds kLong{60000};
constexpr milliseconds kShort{40};

// What another thread does to the loop: wake it, or ask it to end (which
// alone does not wake it).
enum class Act { Wake, Exit };
using Acts = std::vector<Act>;

struct PauseCase {
    const char* name;
    Acts before;
    Acts during;
    milliseconds timeout;
    bool ended;  // what waitFor returns: true unless the time ran out
};

// The pause runs on a loop thread of its own. Its stop condition tells the
// test when the pause has looked at it the first time (with no wake kept,
// it always does): from then on the pause holds its lock until it waits,
// and a wake needs that lock, so whatever the test does after that happens
// during the wait, not before it.
struct PauseRun {
    LoopWake wake;
    std::atomic<bool> exit{false};
    std::promise<void> looked;
    std::atomic<bool> lookedOnce{false};

    bool stop() {
        if (!lookedOnce.exchange(true)) looked.set_value();
        return exit.load();
    }
};

void apply(PauseRun& run, const Acts& acts) {
    for (Act act : acts) {
        if (act == Act::Wake) run.wake.wake();
        if (act == Act::Exit) run.exit = true;
    }
}

TEST(LoopWake, PauseEndsOnWakeExitOrTime) {
    const PauseCase cases[] = {
        {"no wake: the pause lasts its time", {}, {}, kShort, false},
        {"a wake before the pause is not lost", {Act::Wake}, {}, kLong, true},
        {"wakes before the pause count as one", {Act::Wake, Act::Wake}, {}, kLong, true},
        {"an exit asked for before the pause", {Act::Exit}, {}, kLong, true},
        {"a wake during the pause ends it", {}, {Act::Wake}, kLong, true},
        {"an exit during the pause ends it", {}, {Act::Exit, Act::Wake}, kLong, true},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRun run;
        apply(run, c.before);
        const Clock::time_point start = Clock::now();
        auto pause =
            std::async(std::launch::async, [&] { return run.wake.waitFor(c.timeout, [&] { return run.stop(); }); });
        if (!c.during.empty()) {
            run.looked.get_future().wait();
            apply(run, c.during);
        }
        EXPECT_EQ(pause.get(), c.ended);
        const Clock::duration took = Clock::now() - start;
        // At least its time when nothing ended it; an ended pause did not
        // run its (long) time out first.
        if (c.ended) {
            EXPECT_LT(took, c.timeout);
        } else {
            EXPECT_GE(took, c.timeout);
        }
        // The pause took the wake: none is left for the next one. (A pause
        // may end on the exit before the wake that follows it comes; that
        // wake is then kept, which is harmless for a loop that ends.)
        if (c.during != Acts{Act::Exit, Act::Wake}) {
            EXPECT_FALSE(run.wake.take());
        }
    }
}

TEST(LoopWake, PauseWithoutStopCondition) {
    LoopWake wake;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(wake.waitFor(kShort));
    EXPECT_GE(Clock::now() - start, kShort);
    wake.wake();
    EXPECT_TRUE(wake.waitFor(kLong));
    // A pause of no length still takes a wake that came.
    wake.wake();
    EXPECT_TRUE(wake.waitFor(milliseconds(0)));
    EXPECT_FALSE(wake.waitFor(milliseconds(0)));
}

TEST(LoopWake, TakeSeesEachWakeOnce) {
    LoopWake wake;
    EXPECT_FALSE(wake.take());
    wake.wake();
    wake.wake();
    EXPECT_TRUE(wake.take());
    EXPECT_FALSE(wake.take());
    std::thread other([&] { wake.wake(); });
    other.join();
    EXPECT_TRUE(wake.take());
}

// A loop that pauses in a wait of its own hears of every wake, and of none
// once it has stopped listening; the wake is still kept for take().
TEST(LoopWake, NotifyHearsEachWakeUntilCleared) {
    LoopWake wake;
    std::atomic<int> heard{0};
    wake.setNotify([&] { ++heard; });
    std::thread other([&] {
        wake.wake();
        wake.wake();
    });
    other.join();
    EXPECT_EQ(heard.load(), 2);
    EXPECT_TRUE(wake.take());
    wake.setNotify({});
    wake.wake();
    EXPECT_EQ(heard.load(), 2);
    EXPECT_TRUE(wake.take());
}

}  // namespace
