#include "plinth/timers/SoftTimers.h"

#include <chrono>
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
// that may count for the timer (its start stamp, kept modulo 2^22) and marks
// the timer fresh until that millisecond's tick has counted it. A tick
// thread that wakes late runs the ticks of every millisecond it missed; the
// stamp keeps those of milliseconds that had passed before the start from
// counting, so a timer started while the tick lags does not fire early.
// Once the first tick has counted, the stamp is no longer looked at, so its
// wrapping round matters only to a tick that lags by half its range (35
// minutes).
struct TimerState {
    std::uint32_t count;
    bool running;
    std::uint8_t mode;
    bool fresh = false;
    std::uint32_t stamp = 0;  // modulo kStampRange
};

constexpr std::uint32_t kStampBits = 22;
constexpr std::uint32_t kStampRange = 1u << kStampBits;

std::uint64_t pack(const TimerState& s) {
    return static_cast<std::uint64_t>(s.count) | (static_cast<std::uint64_t>(s.running ? 1 : 0) << 32) |
           (static_cast<std::uint64_t>(s.fresh ? 1 : 0) << 33) | (static_cast<std::uint64_t>(s.mode) << 34) |
           (static_cast<std::uint64_t>(s.stamp & (kStampRange - 1)) << 42);
}

TimerState unpack(std::uint64_t word) {
    return TimerState{static_cast<std::uint32_t>(word), ((word >> 32) & 1u) != 0, static_cast<std::uint8_t>(word >> 34),
                      ((word >> 33) & 1u) != 0, static_cast<std::uint32_t>(word >> 42) & (kStampRange - 1)};
}

// Whether the tick of millisecond ms may count a fresh timer of this stamp:
// ms is at or after the stamp, read on the stamp's circle.
bool reachedStamp(std::uint64_t ms, std::uint32_t stamp) {
    const std::uint32_t ahead = (static_cast<std::uint32_t>(ms) - stamp) & (kStampRange - 1);
    return ahead < kStampRange / 2;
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

std::uint64_t clockNowUs() {
    if (manualTick) return manualClockUs.load();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t clockNowMs() { return clockNowUs() / 1000; }

// A timer started at t counts from the first millisecond that begins at or
// after t: it fires no sooner than its period after its start, and at most
// 1 ms later.
std::uint32_t startStamp() { return static_cast<std::uint32_t>((clockNowUs() + 999) / 1000 + 1); }

// The tick of one millisecond over the whole table. With checkStamps, a fresh
// timer is counted only from its start stamp on; without, every running
// timer is counted (the hand-driven tick, where a start always falls between
// two ticks).
void tickTable(bool checkStamps, std::uint64_t ms) {
    for (Slot& slot : slots) {
        std::uint64_t old = slot.state.load();
        for (;;) {
            const TimerState s = unpack(old);
            if (!s.running) break;
            if (checkStamps && s.fresh && !reachedStamp(ms, s.stamp)) break;
            const std::uint32_t count = s.count + 1;
            const std::uint32_t period = slot.period.load();
            // Counting up from 0 never reaches a period of 0; the count
            // wrapping round must not make it fire either.
            const bool expired = period != 0 && count >= period;
            const TimerState next =
                expired ? TimerState{0, s.mode == kTimerPeriodic, s.mode} : TimerState{count, true, s.mode};
            if (slot.state.compare_exchange_weak(old, pack(next))) {
                if (expired) {
                    if (TimerCallback cb = slot.callback.load()) cb();
                }
                break;
            }
        }
    }
}

// One tick for every millisecond that has passed since the last tick ran. A
// timer that was running through those milliseconds gets every one of them,
// so a busy machine makes the timers late but never slow.
void catchUp(const std::atomic<bool>* stop) {
    const std::uint64_t due = clockNowMs();
    for (std::uint64_t ms = tickedMs.load() + 1; ms <= due && !(stop && *stop); ++ms) {
        tickTable(true, ms);
        tickedMs = ms;
    }
}

// The 1 ms tick: a thread that keeps step with the steady clock, catching up
// with every millisecond it missed while the machine was busy.
class TickThread {
public:
    bool start() {
        stop_ = false;
        tickedMs = clockNowMs();
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    void stop() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
    }
    bool running() const { return thread_.joinable(); }

private:
    void run() {
        using namespace std::chrono;
        while (!stop_) {
            std::this_thread::sleep_until(steady_clock::time_point(milliseconds(tickedMs.load() + 1)));
            catchUp(&stop_);
        }
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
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
            tickedMs = clockNowMs();
            if (!c.manual && !c.thread.start()) return -1;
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
    const std::uint32_t stamp = startStamp();
    updateState(slots[id], [stamp](TimerState s) { return TimerState{0, true, s.mode, true, stamp}; });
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

void timerTick() { tickTable(false, 0); }

void timerCatchUp() {
    // The tick thread is the only one to catch up while it runs.
    if (manualTick) catchUp(nullptr);
}

void timerSetManualClock(std::uint64_t us) { manualClockUs = us; }

std::int64_t timerMsUntilExpiry(std::uint8_t id) {
    if (!defined(id)) return -1;
    const TimerState s = unpack(slots[id].state.load());
    const std::uint32_t period = slots[id].period.load();
    if (!s.running || period == 0) return -1;
    return s.count >= period ? 0 : static_cast<std::int64_t>(period - s.count);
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
        tickedMs = clockNowMs();
    }
    if (c.started && !manual && !c.thread.running()) c.thread.start();
}

}  // namespace plinth
