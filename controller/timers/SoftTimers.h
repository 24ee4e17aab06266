#pragma once
// Soft timers: a table of 26 timers counted in milliseconds of the monotonic
// clock; each callback only sets a flag byte that the command loop or a
// handler polls. The tick thread sleeps until the earliest running timer
// comes due (or a start brings one due sooner) and then counts every
// millisecond that has passed; with no timer due to fire it does not wake.
#include <atomic>
#include <cstdint>

namespace plinth {

constexpr std::uint8_t kTimerCount = 26;  // ids 0..25
constexpr std::uint8_t kTimerOneShot = 1;
constexpr std::uint8_t kTimerPeriodic = 2;
using TimerCallback = void (*)();

// -3 id above 25; -4 period 0xFFFFFFFF; -5 bad mode; -1 tick failed to start; -6 id defined.
// The callback runs on the tick thread while it holds the counts, so it only
// sets a flag: asking for a count from there (timerMsUntilExpiry) would never
// return.
std::int16_t timerCreate(std::uint8_t id, std::uint32_t period, std::uint8_t mode, TimerCallback callback);
// -1 not defined; restarts from 0. A timer fires no sooner than its period
// after its start, even when the tick thread is running late.
std::int16_t timerStart(std::uint8_t id);
std::int16_t timerStop(std::uint8_t id);  // -1 not defined; -2 not running
std::int16_t timerSetPeriod(std::uint8_t id, std::uint32_t period, std::uint8_t mode);  // -1; stops the timer
void timerReset();             // frees every slot and stops the tick; the next timerCreate starts a new one
std::int16_t timerShutdown();  // -1 when no tick runs
// One millisecond. A timer fires when its count, going up from 0, reaches
// its period; a period of 0 is never reached, so such a timer never fires.
void timerTick();
// Milliseconds until a running timer fires (period minus count, the count
// taken as of now), 1 when it has come due and its tick is about to fire it,
// or -1 when it is not defined, not running, or never fires (period 0).
std::int64_t timerMsUntilExpiry(std::uint8_t id);
// How many times the tick thread has woken from its sleep since the program
// started: at a timer's expiry, or told of a start that comes due sooner.
std::uint64_t timerTickWakeUps();

// Tests drive the tick by hand: with manual ticking on, timerCreate starts no
// tick thread and time advances only through timerTick().
void timerSetManualTick(bool manual);
// Manual ticking also stands the tick's clock still: timerSetManualClock
// sets it (microseconds), and timerCatchUp then does what the tick thread
// does each time it wakes: a tick for every whole millisecond that has
// passed since the last, where a timer counts only the milliseconds that
// began after its start. In one catch-up a timer fires at most once: a
// periodic one whose period passed several times meanwhile fires once and
// comes due next where its period from its start would have it. Nothing
// without manual ticking.
void timerSetManualClock(std::uint64_t us);
void timerCatchUp();
// The millisecond of the tick clock that the tick thread sleeps until after
// the ticks run so far: that of the earliest running timer's expiry, however
// far off; -1 while no running timer ever fires.
std::int64_t timerNextTickMs();

// The controller's timers 1..6 and their flag bytes (index = timer id;
// index 0 unused). onTimerN sets timerFlags[N] to 1.
extern std::atomic<std::uint8_t> timerFlags[7];
void onTimer1();
void onTimer2();
void onTimer3();
void onTimer4();
void onTimer5();
void onTimer6();

}  // namespace plinth
