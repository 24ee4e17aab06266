/*
 * Implements the clock with a blocking thread sleep and one single-shot timer whose timeout is
 * passed on as tick().
 */
#include "pcupdater/window/Clock.h"

#include <QThread>

namespace pcupdater {

RealClock::RealClock(QObject* parent) : Clock(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Clock::tick);
}

void RealClock::sleep(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

// Starting a running QTimer restarts it, which replaces the pending tick.
void RealClock::startTick(int ms) { timer_.start(ms); }
void RealClock::stopTick() { timer_.stop(); }
bool RealClock::isTicking() const { return timer_.isActive(); }

}  // namespace pcupdater
