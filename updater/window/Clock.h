#pragma once
// The window's sense of time: the short pauses that block the GUI thread
// (the device needs a moment between steps) and the ticks of a progress
// wait. The real clock sleeps and runs a single-shot timer; tests drive a
// clock of their own.
#include <QObject>
#include <QTimer>

namespace pcupdater {

class Clock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Clock() override = default;

    // Blocks the calling (GUI) thread.
    virtual void sleep(int ms) = 0;
    // One tick() after ms; a tick already pending is replaced.
    virtual void startTick(int ms) = 0;
    virtual void stopTick() = 0;
    virtual bool isTicking() const = 0;

signals:
    void tick();
};

class RealClock : public Clock {
    Q_OBJECT

public:
    explicit RealClock(QObject* parent = nullptr);
    void sleep(int ms) override;
    void startTick(int ms) override;
    void stopTick() override;
    bool isTicking() const override;

private:
    QTimer timer_;
};

}  // namespace pcupdater
