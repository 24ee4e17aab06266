#pragma once
// The one-second clock of a glare recovery measurement. The panel only
// starts and stops it; each tick calls back into the panel. The program's
// clock is a QTimer of the GUI thread; tests hand in a clock they tick
// themselves.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class RecoveryTicker {
public:
    virtual ~RecoveryTicker() = default;
    // (Re)starts: the next tick comes one period from now.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Builds the clock of one panel, given what each tick is to call.
using RecoveryTickerFactory = std::function<std::unique_ptr<RecoveryTicker>(std::function<void()> onTick)>;

class TimerRecoveryTicker : public RecoveryTicker {
public:
    static constexpr int PeriodMs = 1000;

    explicit TimerRecoveryTicker(std::function<void()> onTick);
    void start() override { timer.start(); }
    void stop() override { timer.stop(); }
    bool isActive() const override { return timer.isActive(); }

private:
    QTimer timer;
};

// The program's clock when no factory is given.
RecoveryTickerFactory timerTickerFactory();
