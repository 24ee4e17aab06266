#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "WaitUntil.h"
#include "plinth/timers/SoftTimers.h"

namespace plinth {
namespace {

std::atomic<int> fired{0};
void countFiring() { ++fired; }

void tick(int ms) {
    for (int i = 0; i < ms; ++i) timerTick();
}

// Time advances only by hand: every test sees exact milliseconds.
class SoftTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        timerSetManualTick(true);
        timerReset();
        fired = 0;
    }
    void TearDown() override { timerReset(); }
};

TEST_F(SoftTimerTest, OneShotFiresOnceAtItsPeriodAndStaysStopped) {
    ASSERT_EQ(0, timerCreate(7, 500, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerStart(7));
    tick(499);
    EXPECT_EQ(0, fired);
    tick(1);
    EXPECT_EQ(1, fired);
    tick(2000);
    EXPECT_EQ(1, fired);
    EXPECT_EQ(-2, timerStop(7));  // it stopped itself
    ASSERT_EQ(0, timerStart(7));
    tick(500);
    EXPECT_EQ(2, fired);
}

TEST_F(SoftTimerTest, PeriodicFiresEveryPeriodUntilStopped) {
    ASSERT_EQ(0, timerCreate(0, 10, kTimerPeriodic, countFiring));
    ASSERT_EQ(0, timerStart(0));
    tick(35);
    EXPECT_EQ(3, fired);
    EXPECT_EQ(0, timerStop(0));
    tick(100);
    EXPECT_EQ(3, fired);
}

TEST_F(SoftTimerTest, StartingARunningTimerRestartsItFromZero) {
    ASSERT_EQ(0, timerCreate(25, 100, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerStart(25));
    tick(80);
    ASSERT_EQ(0, timerStart(25));
    tick(99);
    EXPECT_EQ(0, fired);
    tick(1);
    EXPECT_EQ(1, fired);
}

TEST_F(SoftTimerTest, SetPeriodStopsARunningTimerAndTakesEffectOnTheNextStart) {
    ASSERT_EQ(0, timerCreate(3, 100, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerStart(3));
    tick(50);
    ASSERT_EQ(0, timerSetPeriod(3, 20, kTimerPeriodic));
    tick(500);
    EXPECT_EQ(0, fired);
    EXPECT_EQ(-2, timerStop(3));
    ASSERT_EQ(0, timerStart(3));
    tick(40);
    EXPECT_EQ(2, fired);
}

// A period of 0 is never reached by counting up from 0 (a screensaver time
// of 0 means no screensaver), while a period of 1 fires every millisecond.
TEST_F(SoftTimerTest, PeriodZeroNeverFires) {
    ASSERT_EQ(0, timerCreate(4, 0, kTimerPeriodic, countFiring));
    ASSERT_EQ(0, timerStart(4));
    tick(100000);
    EXPECT_EQ(0, fired);
    EXPECT_EQ(-1, timerMsUntilExpiry(4));
    EXPECT_EQ(0, timerStop(4));  // still running all along

    ASSERT_EQ(0, timerSetPeriod(4, 1, kTimerPeriodic));
    ASSERT_EQ(0, timerStart(4));
    tick(3);
    EXPECT_EQ(3, fired);
}

TEST_F(SoftTimerTest, TimeUntilExpiryCountsDownWhileRunning) {
    ASSERT_EQ(0, timerCreate(6, 500, kTimerOneShot, countFiring));
    EXPECT_EQ(-1, timerMsUntilExpiry(6));  // stopped
    EXPECT_EQ(-1, timerMsUntilExpiry(7));  // not defined
    ASSERT_EQ(0, timerStart(6));
    EXPECT_EQ(500, timerMsUntilExpiry(6));
    tick(499);
    EXPECT_EQ(1, timerMsUntilExpiry(6));
    tick(1);
    EXPECT_EQ(1, fired);
    EXPECT_EQ(-1, timerMsUntilExpiry(6));  // a one-shot stops on firing
}

struct ErrorCase {
    const char* name;
    std::int16_t (*call)();
    std::int16_t result;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerErrors : public SoftTimerTest, public ::testing::WithParamInterface<ErrorCase> {};

// Timer 1 exists (stopped) in every case below.
TEST_P(SoftTimerErrors, AreReportedByTheirCodes) {
    ASSERT_EQ(0, timerCreate(1, 5, kTimerOneShot, countFiring));
    EXPECT_EQ(GetParam().result, GetParam().call());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftTimerErrors,
    ::testing::Values(ErrorCase{"CreateIdAbove25", [] { return timerCreate(26, 5, kTimerOneShot, countFiring); }, -3},
                      ErrorCase{"CreatePeriodMinusOne",
                                [] { return timerCreate(2, 0xFFFFFFFFu, kTimerOneShot, countFiring); }, -4},
                      ErrorCase{"CreateModeZero", [] { return timerCreate(2, 5, 0, countFiring); }, -5},
                      ErrorCase{"CreateModeThree", [] { return timerCreate(2, 5, 3, countFiring); }, -5},
                      ErrorCase{"CreateTwice", [] { return timerCreate(1, 9, kTimerPeriodic, countFiring); }, -6},
                      ErrorCase{"StartUndefined", [] { return timerStart(2); }, -1},
                      ErrorCase{"StartIdAbove25", [] { return timerStart(200); }, -1},
                      ErrorCase{"StopUndefined", [] { return timerStop(2); }, -1},
                      ErrorCase{"StopStopped", [] { return timerStop(1); }, -2},
                      ErrorCase{"SetPeriodUndefined", [] { return timerSetPeriod(2, 5, kTimerOneShot); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftTimerTest, ShutdownNeedsARunningTickAndFreesEverySlot) {
    EXPECT_EQ(-1, timerShutdown());
    ASSERT_EQ(0, timerCreate(4, 5, kTimerOneShot, countFiring));
    EXPECT_EQ(0, timerShutdown());
    EXPECT_EQ(-1, timerShutdown());
    EXPECT_EQ(-1, timerStart(4));
    EXPECT_EQ(0, timerCreate(4, 5, kTimerOneShot, countFiring));
}

TEST_F(SoftTimerTest, ControllerCallbacksSetTheirOwnFlag) {
    const TimerCallback callbacks[] = {onTimer1, onTimer2, onTimer3, onTimer4, onTimer5, onTimer6};
    for (int n = 1; n <= 6; ++n) {
        for (auto& f : timerFlags) f = 0;
        callbacks[n - 1]();
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(i == n ? 1 : 0, timerFlags[i]) << "timer " << n;
    }
}

// Restarts from the loop while a busy tick runs beside it: the restarted
// timer stays running and never fires, the other keeps exact time.
TEST_F(SoftTimerTest, RestartsRacingTheTickLeaveEveryTimerConsistent) {
    ASSERT_EQ(0, timerCreate(9, 1000000, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerCreate(10, 1000, kTimerPeriodic, countFiring));
    ASSERT_EQ(0, timerStart(10));
    std::atomic<bool> stop{false};
    std::atomic<int> ticks{0};
    std::thread ticker([&] {
        while (!stop) {
            timerTick();
            ++ticks;
        }
    });
    for (int i = 0; i < 20000 || ticks < 5000; ++i) timerStart(9);
    stop = true;
    ticker.join();
    EXPECT_EQ(ticks / 1000, fired);
    EXPECT_EQ(0, timerStop(9));
    EXPECT_EQ(0, timerStop(10));
}

// The tick thread on a busy machine, with the tick's clock in the test's
// hand: the thread wakes on every whole millisecond except during a lag,
// after which it runs the ticks of every millisecond it missed. A lag may
// be a stall of the whole program, however long. A timer is started at
// startUs (during the lag or not, or within the catch-up that ends it: after
// that wake-up read its clock, before it counted the timer). The points of
// its period grid are its start plus each whole number of periods (the
// first alone for a one-shot timer): it fires at the first wake-up at or
// after each, never sooner, and no later (a lag that has ended must not
// leave a timer behind); the points that pass within one lag fire once, in
// its catch-up.
struct LagCase {
    const char* name;
    std::uint8_t mode;
    std::uint32_t periodMs;
    std::uint64_t startUs;
    std::uint64_t lagFromUs;  // the last wake-up before the lag
    std::uint64_t lagToUs;    // the first wake-up after it
    bool startedWithinTheCatchUp = false;
};

constexpr std::uint64_t kMinuteUs = 60ull * 1000 * 1000;

void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerLag : public SoftTimerTest, public ::testing::WithParamInterface<LagCase> {};

TEST_P(SoftTimerLag, NeverFiresBeforeItsPeriodFromItsStart) {
    const LagCase& c = GetParam();
    const std::uint64_t endUs = c.startUs + 3 * c.periodMs * 1000 + 2000;
    // The wake-ups: whole milliseconds outside the lag, its end, and the
    // start itself (the loop's call, between two wake-ups).
    std::vector<std::uint64_t> wakeUps;
    for (std::uint64_t us = 0; us <= endUs; us += 1000)
        if (us <= c.lagFromUs || us >= c.lagToUs) wakeUps.push_back(us);
    wakeUps.push_back(c.lagToUs);
    std::sort(wakeUps.begin(), wakeUps.end());

    timerSetManualClock(0);
    ASSERT_EQ(0, timerCreate(8, c.periodMs, c.mode, countFiring));
    bool started = false;
    std::vector<std::uint64_t> firings;  // the clock when each firing was seen
    for (const std::uint64_t us : wakeUps) {
        if (!started && (us > c.startUs || (c.startedWithinTheCatchUp && us == c.lagToUs))) {
            timerSetManualClock(c.startUs);
            ASSERT_EQ(0, timerStart(8));
            started = true;
        }
        timerSetManualClock(us);
        timerCatchUp();
        while (static_cast<int>(firings.size()) < fired) firings.push_back(us);
    }
    std::vector<std::uint64_t> expected;
    for (std::uint64_t k = 1; k == 1 || c.mode == kTimerPeriodic; ++k) {
        const auto at = std::lower_bound(wakeUps.begin(), wakeUps.end(), c.startUs + k * c.periodMs * 1000);
        if (at == wakeUps.end()) break;
        if (expected.empty() || expected.back() != *at) expected.push_back(*at);
    }
    EXPECT_EQ(expected, firings) << "the clock (us) at each firing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftTimerLag,
    ::testing::Values(
        // Started while the tick lags 10 ms, as the loop restarts a timer
        // that fired in the last catch-up: its first 5 ms had passed before it.
        LagCase{"OneShotStartedDuringTheLag", kTimerOneShot, 20, 1005000, 1000000, 1010000},
        LagCase{"OneShotStartedMidMillisecondDuringTheLag", kTimerOneShot, 20, 1004600, 1000000, 1010000},
        LagCase{"PeriodicStartedDuringTheLag", kTimerPeriodic, 20, 1005000, 1000000, 1010000},
        // Started just before the lag: every missed millisecond counts, and
        // the firings it missed come in the catch-up, as one.
        LagCase{"OneShotRunningThroughTheLag", kTimerOneShot, 5, 1000000, 1000000, 1010000},
        LagCase{"PeriodicRunningThroughTheLag", kTimerPeriodic, 3, 999500, 1000000, 1010000},
        // No lag at all: a start within a millisecond does not count that
        // millisecond's tick as a whole one.
        LagCase{"OneShotStartedMidMillisecondWithoutALag", kTimerOneShot, 10, 1000500, 0, 0},
        // Started at the last wake-up before a stall of the whole program
        // (SIGSTOP, a debugger, a frozen cgroup): it fires at the first
        // wake-up after it, however long it lasted.
        LagCase{"OneShotThroughAStallOf10Minutes", kTimerOneShot, 10, 1000000, 1000000, 1000000 + 10 * kMinuteUs},
        LagCase{"OneShotThroughAStallOf36Minutes", kTimerOneShot, 10, 1000000, 1000000, 1000000 + 36 * kMinuteUs},
        LagCase{"OneShotThroughAStallOf40Minutes", kTimerOneShot, 10, 1000000, 1000000, 1000000 + 40 * kMinuteUs},
        LagCase{"OneShotThroughAStallOf10Hours", kTimerOneShot, 10, 1000000, 1000000, 1000000 + 600 * kMinuteUs},
        // Two firings due during the stall, one for both in its catch-up,
        // the third on time after it.
        LagCase{"PeriodicThroughAStallOf36Minutes", kTimerPeriodic, 15 * 60 * 1000, 1000000, 1000000,
                1000000 + 36 * kMinuteUs},
        LagCase{"OneShotStartedWithinTheCatchUpOfALongStall", kTimerOneShot, 10, 1000400 + 40 * kMinuteUs, 1000000,
                1000000 + 40 * kMinuteUs, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A sleeping tick thread's counts, with the tick's clock in the test's
// hand: until it wakes, the milliseconds since its last tick count all the
// same, and waking changes nothing that the loop reads.
TEST_F(SoftTimerTest, TimeUntilExpiryCountsTheMillisecondsTheTickHasNotRunYet) {
    timerSetManualClock(1000000);
    ASSERT_EQ(0, timerCreate(6, 10000, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerStart(6));  // counts from millisecond 1001 on
    timerSetManualClock(1300400);
    EXPECT_EQ(9700, timerMsUntilExpiry(6));
    timerCatchUp();
    EXPECT_EQ(9700, timerMsUntilExpiry(6));
    timerSetManualClock(10999999);
    EXPECT_EQ(1, timerMsUntilExpiry(6));
    timerSetManualClock(11000000);
    EXPECT_EQ(1, timerMsUntilExpiry(6));  // due: its tick is about to run
    EXPECT_EQ(0, fired);
    timerCatchUp();
    EXPECT_EQ(1, fired);
    EXPECT_EQ(-1, timerMsUntilExpiry(6));
}

// The count the loop reads after a stall of the whole program, before the
// tick has woken from it: a timer whose period has passed is due, however
// long the stall, and the tick's wake-up fires it.
struct StallCase {
    const char* name;
    std::uint64_t stallUs;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerStall : public SoftTimerTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(SoftTimerStall, ATimerWhosePeriodPassedIsDueAndFires) {
    timerSetManualClock(1000000);
    ASSERT_EQ(0, timerCreate(6, 10, kTimerOneShot, countFiring));
    ASSERT_EQ(0, timerStart(6));
    EXPECT_EQ(1010, timerNextTickMs());
    timerSetManualClock(1000000 + GetParam().stallUs);
    EXPECT_EQ(1, timerMsUntilExpiry(6));
    timerCatchUp();
    EXPECT_EQ(1, fired);
    EXPECT_EQ(-1, timerMsUntilExpiry(6));
    EXPECT_EQ(-1, timerNextTickMs());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftTimerStall,
                         ::testing::Values(StallCase{"TenMinutes", 10 * kMinuteUs},
                                           StallCase{"ThirtySixMinutes", 36 * kMinuteUs},
                                           StallCase{"FortyMinutes", 40 * kMinuteUs},
                                           StallCase{"SeventyOneMinutes", 71 * kMinuteUs},
                                           StallCase{"TenHours", 600 * kMinuteUs}),
                         [](const auto& info) { return std::string(info.param.name); });

// A periodic timer of 10 ms through a stall of the whole program, or a jump
// of the clock: its catch-up fires it once, however many of its periods
// passed (each firing is a call of its callback, and the catch-up's work),
// and it comes due next on the grid of its start, neither sooner nor later.
struct PeriodicStallCase {
    const char* name;
    std::uint64_t stallMs;
};

void PrintTo(const PeriodicStallCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerPeriodicStall : public SoftTimerTest, public ::testing::WithParamInterface<PeriodicStallCase> {};

TEST_P(SoftTimerPeriodicStall, FiresOnceAndKeepsItsPhase) {
    constexpr std::uint64_t kStartMs = 1000;
    constexpr std::uint64_t kPeriodMs = 10;
    const std::uint64_t nowMs = kStartMs + GetParam().stallMs;
    const std::uint64_t nextMs = kStartMs + (GetParam().stallMs / kPeriodMs + 1) * kPeriodMs;
    timerSetManualClock(kStartMs * 1000);
    ASSERT_EQ(0, timerCreate(9, kPeriodMs, kTimerPeriodic, countFiring));
    ASSERT_EQ(0, timerStart(9));
    timerSetManualClock(nowMs * 1000);
    timerCatchUp();
    EXPECT_EQ(1, fired);
    EXPECT_EQ(static_cast<std::int64_t>(nextMs), timerNextTickMs());
    EXPECT_EQ(static_cast<std::int64_t>(nextMs - nowMs), timerMsUntilExpiry(9));
    timerSetManualClock(nextMs * 1000 - 1);
    timerCatchUp();
    EXPECT_EQ(1, fired);
    timerSetManualClock(nextMs * 1000);
    timerCatchUp();
    EXPECT_EQ(2, fired);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftTimerPeriodicStall,
                         ::testing::Values(PeriodicStallCase{"OnePeriod", 10},
                                           PeriodicStallCase{"AFewPeriodsAndAPart", 37},
                                           PeriodicStallCase{"TwoToThe32Ms", std::uint64_t{1} << 32},
                                           PeriodicStallCase{"FortyNineDays", 49ull * 24 * 3600 * 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tick thread's sleep, with the tick's clock in the test's hand: it
// ends at the millisecond whose tick fires the next timer, neither sooner
// (a wake-up for nothing) nor later (a late flag), through several expiries
// of one or two timers.
struct SleepTimer {
    std::uint32_t periodMs;
    std::uint8_t mode;  // 0: no such timer
    std::uint64_t startUs;
};

struct SleepCase {
    const char* name;
    SleepTimer first;
    SleepTimer second;
    int expiries;   // ticks that fire, in turn
    bool endsIdle;  // then nothing runs
};

void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerSleep : public SoftTimerTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SoftTimerSleep, EndsAtTheTickThatFiresTheNextTimer) {
    const SleepCase& c = GetParam();
    timerSetManualClock(1000000);
    ASSERT_EQ(0, timerCreate(11, c.first.periodMs, c.first.mode, countFiring));
    if (c.second.mode) {
        ASSERT_EQ(0, timerCreate(12, c.second.periodMs, c.second.mode, countFiring));
    }
    EXPECT_EQ(-1, timerNextTickMs());  // nothing runs yet
    timerSetManualClock(c.first.startUs);
    ASSERT_EQ(0, timerStart(11));
    if (c.second.mode) {
        timerSetManualClock(c.second.startUs);
        ASSERT_EQ(0, timerStart(12));
    }
    for (int k = 1; k <= c.expiries; ++k) {
        SCOPED_TRACE("expiry " + std::to_string(k));
        const std::int64_t next = timerNextTickMs();
        ASSERT_GT(next, 0);
        const int before = fired;
        timerSetManualClock(static_cast<std::uint64_t>(next) * 1000 - 1);
        timerCatchUp();
        EXPECT_EQ(before, fired) << "fired before the tick it slept until";
        timerSetManualClock(static_cast<std::uint64_t>(next) * 1000);
        timerCatchUp();
        EXPECT_LT(before, fired) << "nothing fired at the tick it slept until (" << next << ")";
    }
    if (c.endsIdle) {
        EXPECT_EQ(-1, timerNextTickMs());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftTimerSleep,
    ::testing::Values(
        SleepCase{"OneShot", {20, kTimerOneShot, 1000500}, {0, 0, 0}, 1, true},
        // Started 5 ms after the last tick, as while the tick sleeps.
        SleepCase{"OneShotStartedWhileTheTickSleeps", {20, kTimerOneShot, 1005300}, {0, 0, 0}, 1, true},
        SleepCase{"Periodic", {10, kTimerPeriodic, 1000000}, {0, 0, 0}, 5, false},
        SleepCase{"PeriodOne", {1, kTimerPeriodic, 1000000}, {0, 0, 0}, 5, false},
        // 1007, 1014 (both), 1021, 1024, 1028, 1034, 1035.
        SleepCase{"TwoPeriodic", {7, kTimerPeriodic, 1000000}, {10, kTimerPeriodic, 1003300}, 7, false},
        SleepCase{"OneShotBesideAPeriodic", {25, kTimerOneShot, 1000000}, {10, kTimerPeriodic, 1000000}, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftTimerThread, RealTickFiresAOneShotTimer) {
    timerSetManualTick(false);
    timerReset();
    for (auto& f : timerFlags) f = 0;
    ASSERT_EQ(0, timerCreate(5, 20, kTimerOneShot, onTimer5));
    ASSERT_EQ(0, timerStart(5));
    const auto start = std::chrono::steady_clock::now();
    while (timerFlags[5] == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(1, timerFlags[5]);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    EXPECT_EQ(0, timerShutdown());
}

// The real tick thread, its wake-ups counted by the timers themselves.
class SoftTimerWakeUps : public ::testing::Test {
protected:
    void SetUp() override {
        timerSetManualTick(false);
        timerReset();
        fired = 0;
        for (auto& f : timerFlags) f = 0;
    }
    void TearDown() override { timerReset(); }
};

// With nothing due, the tick thread sleeps: it wakes at most once, told of
// a start, and not again for a timer that is stopped, far off or never
// fires.
struct IdleCase {
    const char* name;
    std::uint32_t periodMs;
    bool start;
    bool stop;
    std::uint64_t mostWakeUps;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class SoftTimerIdle : public SoftTimerWakeUps, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(SoftTimerIdle, TheTickDoesNotWakeIn200Ms) {
    const IdleCase& c = GetParam();
    ASSERT_EQ(0, timerCreate(7, c.periodMs, kTimerOneShot, countFiring));
    const std::uint64_t before = timerTickWakeUps();
    if (c.start) {
        ASSERT_EQ(0, timerStart(7));
    }
    if (c.stop) {
        ASSERT_EQ(0, timerStop(7));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(timerTickWakeUps() - before, c.mostWakeUps);
    EXPECT_EQ(0, fired);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftTimerIdle,
                         ::testing::Values(IdleCase{"NoTimerRunning", 1000, false, false, 0},
                                           IdleCase{"ATimerStartedAndStopped", 10000, true, true, 1},
                                           IdleCase{"ATimerAMinuteAway", 60000, true, false, 1},
                                           IdleCase{"ATimerThatNeverFires", 0, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A periodic timer wakes the tick once per expiry (a late tick may take
// several in one), beside the wake-up for its start and one in flight.
TEST_F(SoftTimerWakeUps, APeriodicTimerWakesTheTickOncePerExpiry) {
    ASSERT_EQ(0, timerCreate(8, 20, kTimerPeriodic, countFiring));
    const std::uint64_t before = timerTickWakeUps();
    ASSERT_EQ(0, timerStart(8));
    ASSERT_TRUE(testsupport::waitUntil([] { return fired >= 10; }, 30000, 5));
    ASSERT_EQ(0, timerStop(8));
    const std::uint64_t wakeUps = timerTickWakeUps() - before;
    EXPECT_LE(wakeUps, static_cast<std::uint64_t>(fired) + 2);
}

// A start that comes due before the timer the tick sleeps for wakes it.
TEST_F(SoftTimerWakeUps, AStartDueSoonerWakesTheSleepingTick) {
    ASSERT_EQ(0, timerCreate(2, 60000, kTimerOneShot, onTimer2));
    ASSERT_EQ(0, timerCreate(5, 20, kTimerOneShot, onTimer5));
    ASSERT_EQ(0, timerStart(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(0, timerStart(5));
    EXPECT_TRUE(testsupport::waitUntil([] { return timerFlags[5] != 0; }, 30000, 1));
    EXPECT_EQ(0, timerFlags[2]);
}

}  // namespace
}  // namespace plinth
