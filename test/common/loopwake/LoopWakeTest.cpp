// The pause of a loop thread and its wake from other threads.
#include "LoopWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// Long enough that a lost wake shows as a pause that ran out, never as a
// test that is merely slow on a busy machine.
constexpr milliseconds kLong{60000};
constexpr milliseconds kShort{40};

enum class Before { Nothing, Wake, TwoWakes, Exit };
enum class During { Nothing, Wake, ExitAndWake };

struct PauseCase {
    const char* name;
    Before before;
    During during;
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

void doBefore(PauseRun& run, Before before) {
    switch (before) {
    case Before::Nothing:
        break;
    case Before::Wake:
        run.wake.wake();
        break;
    case Before::TwoWakes:
        run.wake.wake();
        run.wake.wake();
        break;
    case Before::Exit:
        run.exit = true;
        break;
    }
}

void doDuring(PauseRun& run, During during) {
    switch (during) {
    case During::Nothing:
        break;
    case During::Wake:
        run.wake.wake();
        break;
    case During::ExitAndWake:
        run.exit = true;
        run.wake.wake();
        break;
    }
}

TEST(LoopWake, PauseEndsOnWakeExitOrTime) {
    const PauseCase cases[] = {
        {"no wake: the pause lasts its time", Before::Nothing, During::Nothing, kShort, false},
        {"a wake before the pause is not lost", Before::Wake, During::Nothing, kLong, true},
        {"wakes before the pause count as one", Before::TwoWakes, During::Nothing, kLong, true},
        {"an exit asked for before the pause", Before::Exit, During::Nothing, kLong, true},
        {"a wake during the pause ends it", Before::Nothing, During::Wake, kLong, true},
        {"an exit during the pause ends it", Before::Nothing, During::ExitAndWake, kLong, true},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRun run;
        doBefore(run, c.before);
        const Clock::time_point start = Clock::now();
        auto pause = std::async(std::launch::async, [&] {
            return run.wake.waitFor(c.timeout, [&] { return run.stop(); });
        });
        if (c.during != During::Nothing) {
            run.looked.get_future().wait();
            doDuring(run, c.during);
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
        if (c.during != During::ExitAndWake) {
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
