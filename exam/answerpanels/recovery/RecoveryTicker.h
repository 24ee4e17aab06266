#pragma once
// The one-second clock of a glare recovery measurement. The panel only
// starts and stops it; each tick calls back into the panel. The program's
// clock counts whole seconds of the monotonic clock from its start, so that
// the n-th tick stands for n seconds after the start however late the
// ticks before it came; tests hand in a clock they tick themselves.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class RecoveryTicker {
public:
    virtual ~RecoveryTicker() = default;
    // (Re)starts: the ticks come one, two, ... periods from now until stop().
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Builds the clock of one panel, given what each tick is to call.
using RecoveryTickerFactory = std::function<std::unique_ptr<RecoveryTicker>(std::function<void()> onTick)>;

class TimerRecoveryTicker : public RecoveryTicker {
public:
    static constexpr int PeriodMs = 1000;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // Without a clock, QElapsedTimer's monotonic one.
    explicit TimerRecoveryTicker(std::function<void()> onTick, Clock clock = {});
    void start() override;
    void stop() override;
    bool isActive() const override { return active; }

    // The timer's wake-up: every tick whose second has come is delivered,
    // in order (a wake-up too late for one second delivers that one too),
    // then the timer is set for the next second.
    void wake();
    // Until the next tick is due, by the clock; 0 when it is overdue.
    qint64 msToNextTick() const;

private:
    void arm();

    std::function<void()> onTick;
    Clock clock;
    QElapsedTimer monotonic;
    QTimer timer;
    qint64 startedAt = 0;
    qint64 ticks = 0;
    // Counts the starts and stops, so that a tick that restarts or stops
    // the clock ends the delivery of the ticks of the old run.
    quint64 run = 0;
    bool active = false;
};

// The program's clock when no factory is given.
RecoveryTickerFactory timerTickerFactory();
