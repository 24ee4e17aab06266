#include "RecoveryTicker.h"

TimerRecoveryTicker::TimerRecoveryTicker(std::function<void()> onTick) {
    timer.setInterval(PeriodMs);
    QObject::connect(&timer, &QTimer::timeout, &timer, std::move(onTick));
}

RecoveryTickerFactory timerTickerFactory() {
    return [](std::function<void()> onTick) -> std::unique_ptr<RecoveryTicker> {
        return std::make_unique<TimerRecoveryTicker>(std::move(onTick));
    };
}
