#include "plinth/timers/SoftTimers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace plinth {

std::atomic<std::uint8_t> timerFlags[7];

void onTimer1() { timerFlags[1] = 1; }
void onTimer2() { timerFlags[2] = 1; }
void onTimer3() { timerFlags[3] = 1; }
void onTimer4() { timerFlags[4] = 1; }
void onTimer5() { timerFlags[5] = 1; }
void onTimer6() { timerFlags[6] = 1; }

namespace {

constexpr std::uint32_t kFreePeriod = 0xFFFFFFFFu;
constexpr std::uint8_t kFreeMode = 0xFF;

// count, running and mode of one timer live in one word, so that the tick
// and the command loop change them with compare-and-swap and neither ever
// overwrites the other's update (a restart cannot be lost to a tick).
//
// A start also leaves in the word the first millisecond of the tick clock
// that may count for the timer (its start stamp) and marks the timer fresh
// until a tick has counted it. The tick thread sleeps between expiries and
// then counts every millisecond that passed in one step; the stamp keeps
// those that had passed before the start from counting, so a timer started
// while the tick lags (or sleeps) does not fire early. A fresh timer's count
// is 0, so its stamp takes the count's bits as well as its own: 54 bits of
// milliseconds, whole for as long as the monotonic clock can run. A stamp
// that wrapped round would be read on the wrong side of a catch-up after a
// stall of the whole process (a SIGSTOP, a debugger, a frozen cgroup), and
// the timer would wait for its wrap in place of firing.
struct TimerState {
    std::uint32_t count;
    bool running;
    std::uint8_t mode;
    bool fresh = false;
    std::uint64_t stamp = 0;  // while fresh
};

constexpr std::uint32_t kStampHighBits = 22;
constexpr std::uint64_t kStampRange = std::uint64_t{1} << (32 + kStampHighBits);

std::uint64_t pack(const TimerState& s) {
    const std::uint64_t stamp = s.fresh ? s.stamp & (kStampRange - 1) : 0;
    const std::uint64_t low = s.fresh ? static_cast<std::uint32_t>(stamp) : s.count;
    return low | (static_cast<std::uint64_t>(s.running ? 1 : 0) << 32) |
           (static_cast<std::uint64_t>(s.fresh ? 1 : 0) << 33) | (static_cast<std::uint64_t>(s.mode) << 34) |
           ((stamp >> 32) << 42);
}

TimerState unpack(std::uint64_t word) {
    const bool fresh = ((word >> 33) & 1u) != 0;
    const auto low = static_cast<std::uint32_t>(word);
    return TimerState{fresh ? 0 : low, ((word >> 32) & 1u) != 0, static_cast<std::uint8_t>(word >> 34), fresh,
                      fresh ? (static_cast<std::uint64_t>(word >> 42) << 32) | low : 0};
}

// The first millisecond after `after` that counts for a running timer.
std::uint64_t firstCountedMs(const TimerState& s, std::uint64_t after) {
    return s.fresh ? std::max(after + 1, s.stamp) : after + 1;
}

// How many of the milliseconds from + 1 to `to` count for a running timer:
// all of them, or for a fresh timer those from its stamp on.
std::uint64_t countedMs(const TimerState& s, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t first = firstCountedMs(s, from);
    return to >= first ? to - first + 1 : 0;
}

// A running timer after ms more counted milliseconds, and whether it fired
// meanwhile: the count that ms ticks of 1 ms would leave. A periodic timer
// whose period passed several times in those milliseconds (the tick ran
// late, or the whole program stood still) fires once for all of them, as a
// firing only sets a flag, and goes on from where its own period grid
// stands now: it keeps its phase, and the step costs the same however many
// periods passed. Counting up from 0 never reaches a period of 0; the count
// wrapping round must not make it fire either.
TimerState advance(const TimerState& s, std::uint32_t period, std::uint64_t ms, bool& fired) {
    fired = false;
    if (period == 0) return TimerState{static_cast<std::uint32_t>(s.count + ms), true, s.mode};
    const std::uint64_t toExpiry = s.count >= period ? 1 : period - s.count;
    if (ms < toExpiry) return TimerState{static_cast<std::uint32_t>(s.count + ms), true, s.mode};
    fired = true;
    if (s.mode != kTimerPeriodic) return TimerState{0, false, s.mode};
    const std::uint64_t after = ms - toExpiry;  // counted since the first expiry
    return TimerState{static_cast<std::uint32_t>(after % period), true, s.mode};
}

struct Slot {
    std::atomic<std::uint64_t> state{pack({0, false, kFreeMode})};
    std::atomic<std::uint32_t> period{kFreePeriod};
    std::atomic<TimerCallback> callback{nullptr};
};

Slot slots[kTimerCount];

// Changes a slot's state word by a rule of the old state, retrying when the
// tick changed it in between.
template <typename Change>
void updateState(Slot& slot, Change change) {
    std::uint64_t old = slot.state.load();
    while (!slot.state.compare_exchange_weak(old, pack(change(unpack(old))))) {
    }
}

void freeSlot(Slot& slot) {
    slot.callback = nullptr;
    slot.period = kFreePeriod;
    slot.state = pack({0, false, kFreeMode});
}

bool defined(std::uint8_t id) { return id < kTimerCount && slots[id].period.load() != kFreePeriod; }

// The tick clock, in microseconds on a monotonic scale: the steady clock,
// or with manual ticking the test's own. Millisecond m of this clock is the
// time from (m - 1) ms to m ms; its tick runs once m ms have passed.
std::atomic<bool> manualTick{false};
std::atomic<std::uint64_t> manualClockUs{0};
std::atomic<std::uint64_t> tickedMs{0};  // the last millisecond whose tick has run

// Held while the ticks of the milliseconds up to now are run, so that a
// reader of a count sees it together with the millisecond it was counted to.
std::mutex catchUpMutex;

std::uint64_t clockNowUs() {
    if (manualTick) return manualClockUs.load();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t clockNowMs() { return clockNowUs() / 1000; }

// A timer started at t counts from the first millisecond that begins at or
// after t: it fires no sooner than its period after its start, and at most
// 1 ms later.
std::uint64_t firstMsAfterStart() { return (clockNowUs() + 999) / 1000 + 1; }

// Runs the ticks of one slot from millisecond from + 1 to `to`, all in one
// step. With checkStamps, a fresh timer is counted only from its start stamp
// on; without, every running timer is counted (the hand-driven tick, where a
// start always falls between two ticks).
void tickSlot(Slot& slot, bool checkStamps, std::uint64_t from, std::uint64_t to) {
    std::uint64_t old = slot.state.load();
    for (;;) {
        const TimerState s = unpack(old);
        if (!s.running) return;
        const std::uint64_t ms = checkStamps ? countedMs(s, from, to) : to - from;
        if (ms == 0) return;
        bool fired = false;
        const TimerState next = advance(s, slot.period.load(), ms, fired);
        if (slot.state.compare_exchange_weak(old, pack(next))) {
            if (TimerCallback cb = slot.callback.load(); cb && fired) cb();
            return;
        }
    }
}

// Every millisecond that has passed since the last tick ran, counted. A
// timer that was running through those milliseconds gets every one of
// them, so a late tick makes the timers late but never slow; each fires at
// most once. The caller holds catchUpMutex.
void catchUp() {
    const std::uint64_t from = tickedMs.load();
    const std::uint64_t due = clockNowMs();
    if (due <= from) return;
    for (Slot& slot : slots) tickSlot(slot, true, from, due);
    tickedMs = due;
}

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// The millisecond whose tick next fires a timer, after the ticks up to
// tickedMs have run; kNever when no running timer ever fires (none runs, or
// only timers of period 0). The caller holds catchUpMutex.
std::uint64_t nextExpiryMs() {
    const std::uint64_t ticked = tickedMs.load();
    std::uint64_t next = kNever;
    for (Slot& slot : slots) {
        const TimerState s = unpack(slot.state.load());
        if (!s.running) continue;
        const std::uint32_t period = slot.period.load();
        if (period == 0) continue;
        const std::uint64_t expiry =
            s.fresh ? firstCountedMs(s, ticked) + period - 1 : ticked + (s.count >= period ? 1 : period - s.count);
        next = std::min(next, expiry);
    }
    return next;
}

// What the command loop's calls tell the tick thread. Guarded by wakeMutex.
struct WakeState {
    // The millisecond the tick thread sleeps until; kNever while it reads
    // the table or sleeps with no timer running; 0 while there is no tick
    // thread to tell.
    std::uint64_t sleepsUntilMs = 0;
    std::uint64_t changes = 0;  // starts the tick thread was told of
    bool stop = false;
};

std::mutex wakeMutex;
std::condition_variable wakeCondition;
WakeState wake;
std::atomic<std::uint64_t> wakeUps{0};

// A timer now comes due at the tick of millisecond expiryMs: the tick
// thread is woken if it sleeps past it. A stop or a new period needs no
// wake-up: a tick thread that wakes for a timer no longer running only
// finds nothing to fire.
void tellTick(std::uint64_t expiryMs) {
    std::lock_guard<std::mutex> lock(wakeMutex);
    if (expiryMs >= wake.sleepsUntilMs) return;
    ++wake.changes;
    wakeCondition.notify_one();
}

// The tick thread: it sleeps until the earliest running timer comes due,
// or until a start brings one due sooner, then runs the ticks of every
// millisecond that has passed. With no timer running it sleeps until one
// is started.
class TickThread {
public:
    bool start() {
        {
            std::lock_guard<std::mutex> lock(wakeMutex);
            wake.stop = false;
            wake.sleepsUntilMs = kNever;
        }
        {
            std::lock_guard<std::mutex> lock(catchUpMutex);
            tickedMs = clockNowMs();
        }
        try {
            thread_ = std::thread([] { run(); });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(wakeMutex);
            wake.sleepsUntilMs = 0;
            return false;
        }
        return true;
    }
    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(wakeMutex);
            wake.stop = true;
            wakeCondition.notify_one();
        }
        thread_.join();
        std::lock_guard<std::mutex> lock(wakeMutex);
        wake.sleepsUntilMs = 0;
    }
    bool running() const { return thread_.joinable(); }

private:
    static void run() {
        using namespace std::chrono;
        std::unique_lock<std::mutex> lock(wakeMutex);
        while (!wake.stop) {
            // From here until it sleeps again, every start tells it.
            wake.sleepsUntilMs = kNever;
            const std::uint64_t seen = wake.changes;
            lock.unlock();
            std::uint64_t next = kNever;
            {
                std::lock_guard<std::mutex> counting(catchUpMutex);
                catchUp();
                next = nextExpiryMs();
            }
            lock.lock();
            const auto told = [seen] { return wake.stop || wake.changes != seen; };
            if (told()) continue;  // a start came while it read the table
            wake.sleepsUntilMs = next;
            if (next == kNever)
                wakeCondition.wait(lock, told);
            else
                wakeCondition.wait_until(lock, steady_clock::time_point(milliseconds(next)), told);
            ++wakeUps;
        }
    }

    std::thread thread_;
};

struct TickControl {
    std::mutex mutex;  // the loop-side calls that start or stop the tick
    TickThread thread;
    bool started = false;  // a tick (thread or manual) is in place
    bool manual = false;
};

TickControl& control() {
    static TickControl c;
    return c;
}

void clearTable() {
    for (Slot& slot : slots) freeSlot(slot);
}

}  // namespace

std::int16_t timerCreate(std::uint8_t id, std::uint32_t period, std::uint8_t mode, TimerCallback callback) {
    if (id >= kTimerCount) return -3;
    if (period == kFreePeriod) return -4;
    if (mode != kTimerOneShot && mode != kTimerPeriodic) return -5;
    TickControl& c = control();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!c.started) {
            clearTable();
            if (c.manual) {
                std::lock_guard<std::mutex> counting(catchUpMutex);
                tickedMs = clockNowMs();
            } else if (!c.thread.start()) {
                return -1;
            }
            c.started = true;
        }
    }
    Slot& slot = slots[id];
    if (slot.period.load() != kFreePeriod) return -6;
    slot.callback = callback;
    slot.state = pack({0, false, mode});
    slot.period = period;
    return 0;
}

std::int16_t timerStart(std::uint8_t id) {
    if (!defined(id)) return -1;
    const std::uint64_t first = firstMsAfterStart();
    updateState(slots[id], [first](TimerState s) { return TimerState{0, true, s.mode, true, first}; });
    const std::uint32_t period = slots[id].period.load();
    if (period != 0) tellTick(first + period - 1);
    return 0;
}

std::int16_t timerStop(std::uint8_t id) {
    if (!defined(id)) return -1;
    bool wasRunning = false;
    updateState(slots[id], [&](TimerState s) {
        wasRunning = s.running;
        return TimerState{s.count, false, s.mode};
    });
    return wasRunning ? 0 : -2;
}

std::int16_t timerSetPeriod(std::uint8_t id, std::uint32_t period, std::uint8_t mode) {
    if (!defined(id)) return -1;
    // Stop first, so that the tick never measures the old count against the
    // new period.
    updateState(slots[id], [&](TimerState s) { return TimerState{s.count, false, mode}; });
    slots[id].period = period;
    return 0;
}

void timerReset() {
    TickControl& c = control();
    std::lock_guard<std::mutex> lock(c.mutex);
    // A forgotten tick thread would keep running beside the next one and
    // make every timer run fast; it is stopped, not just forgotten.
    c.thread.stop();
    c.started = false;
    clearTable();
}

std::int16_t timerShutdown() {
    {
        TickControl& c = control();
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!c.started) return -1;
    }
    timerReset();
    return 0;
}

void timerTick() {
    for (Slot& slot : slots) tickSlot(slot, false, 0, 1);
}

void timerCatchUp() {
    // The tick thread is the only one to catch up while it runs.
    if (!manualTick) return;
    std::lock_guard<std::mutex> counting(catchUpMutex);
    catchUp();
}

void timerSetManualClock(std::uint64_t us) { manualClockUs = us; }

std::int64_t timerMsUntilExpiry(std::uint8_t id) {
    if (!defined(id)) return -1;
    TimerState s{};
    std::uint32_t period = 0;
    std::uint64_t pending = 0;
    {
        // The count as the tick would have it now: the tick thread sleeps
        // between expiries, so the milliseconds since its last tick are
        // added here.
        std::lock_guard<std::mutex> counting(catchUpMutex);
        s = unpack(slots[id].state.load());
        period = slots[id].period.load();
        if (s.running) pending = countedMs(s, tickedMs.load(), clockNowMs());
    }
    if (!s.running || period == 0) return -1;
    const std::uint64_t count = s.count + pending;
    // Come due with its tick about to run: the flag follows within the
    // millisecond, and a loop that waits 0 would spin until it does.
    if (count >= period) return 1;
    return static_cast<std::int64_t>(period - count);
}

std::uint64_t timerTickWakeUps() { return wakeUps.load(); }

std::int64_t timerNextTickMs() {
    std::lock_guard<std::mutex> counting(catchUpMutex);
    const std::uint64_t next = nextExpiryMs();
    return next == kNever ? -1 : static_cast<std::int64_t>(next);
}

void timerSetManualTick(bool manual) {
    TickControl& c = control();
    std::lock_guard<std::mutex> lock(c.mutex);
    const bool changed = c.manual != manual;
    if (c.started && manual) c.thread.stop();
    c.manual = manual;
    manualTick = manual;
    if (c.started && changed) {
        // The stamps of the timers still waiting for their first tick were
        // read on the other clock; they count from the next tick on.
        for (Slot& slot : slots) updateState(slot, [](TimerState s) { return TimerState{s.count, s.running, s.mode}; });
        std::lock_guard<std::mutex> counting(catchUpMutex);
        tickedMs = clockNowMs();
    }
    if (c.started && !manual && !c.thread.running()) c.thread.start();
}

}  // namespace plinth
