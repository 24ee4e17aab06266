/*
 * Turns single-shot timer wake-ups into one callback per elapsed second. start() arms the timer;
 * wake() delivers the due ticks and arms it again with a delay computed from the start time, so
 * lateness does not add up. Both start() and stop() change run, by which wake() notices that a
 * callback intervened.
 */
#include "answerpanels/recovery/RecoveryTicker.h"

#include <algorithm>

TimerRecoveryTicker::TimerRecoveryTicker(std::function<void()> onTick, Clock clock)
    : onTick(std::move(onTick)), clock(std::move(clock)) {
    // The member must be named through this, since the parameter of the same name has been moved
    // from.
    if (!this->clock) {
        monotonic.start();
        this->clock = [this] { return monotonic.elapsed(); };
    }
    // A coarse timer may fire up to 5 % of its interval early or late; the
    // measured seconds must not carry that.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { wake(); });
}

void TimerRecoveryTicker::start() {
    ++run;
    active = true;
    startedAt = clock();
    ticks = 0;
    arm();
}

void TimerRecoveryTicker::stop() {
    ++run;
    active = false;
    timer.stop();
}

void TimerRecoveryTicker::wake() {
    if (!active) return;
    const quint64 thisRun = run;
    // Started at 5000 and woken at 7300 with no tick delivered yet, due is 2; after both ticks the
    // next wait is 700 ms.
    const qint64 due = (clock() - startedAt) / PeriodMs;
    while (ticks < due) {
        ++ticks;
        onTick();
        if (run != thisRun) return;  // the tick stopped or restarted the clock
    }
    arm();
}

qint64 TimerRecoveryTicker::msToNextTick() const {
    return std::max<qint64>(0, (ticks + 1) * PeriodMs - (clock() - startedAt));
}

void TimerRecoveryTicker::arm() { timer.start(int(msToNextTick())); }

RecoveryTickerFactory timerTickerFactory() {
    return [](std::function<void()> onTick) -> std::unique_ptr<RecoveryTicker> {
        return std::make_unique<TimerRecoveryTicker>(std::move(onTick));
    };
}
