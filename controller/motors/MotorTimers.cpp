#include "plinth/motors/MotorTimers.h"

#include "plinth/timers/SoftTimers.h"

namespace plinth::motortimers {
namespace {

TimerCallback callbackOf(std::uint8_t id) {
    switch (id) {
    case 2: return onTimer2;
    case 3: return onTimer3;
    default: return onTimer5;
    }
}

}  // namespace

void arm(std::uint8_t id, std::uint32_t periodMs) {
    // Start-up creates the timers; should one be missing, it is created here
    // rather than leaving a move without its time-out.
    if (timerSetPeriod(id, periodMs, kTimerOneShot) < 0) timerCreate(id, periodMs, kTimerOneShot, callbackOf(id));
    timerFlags[id] = 0;
    timerStart(id);
}

bool expired(std::uint8_t id) { return timerFlags[id].load() != 0; }

void disarm(std::uint8_t id) {
    timerStop(id);
    timerFlags[id] = 0;
}

}  // namespace plinth::motortimers
