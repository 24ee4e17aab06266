#include "devicelink/link/LinkWaiter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>

LinkWaiter::LinkWaiter() = default;
LinkWaiter::~LinkWaiter() = default;

void LinkWaiter::attach() {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher()) {
        wake_.setNotify([dispatcher] { dispatcher->wakeUp(); });
    }
}

void LinkWaiter::detach() {
    wake_.setNotify({});
    timer_.reset();
}

void LinkWaiter::wake() { wake_.wake(); }

void LinkWaiter::poll() {
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher()) {
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
}

bool LinkWaiter::waitUntil(const QDeadlineTimer& deadline, const std::function<bool()>& done) {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    for (;;) {
        if (done && done()) return true;
        if (wake_.take()) return true;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) return false;
        if (!dispatcher || !timer_) {
            // Without an event dispatcher nothing else comes: the common
            // pause, in short steps so that `done` is looked at again.
            if (wake_.waitFor(std::chrono::milliseconds(remaining < 0 ? 10 : std::min<qint64>(remaining, 10)))) {
                return true;
            }
            continue;
        }
        if (remaining > 0) timer_->start(static_cast<int>(std::min<qint64>(remaining, INT_MAX)));
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        timer_->stop();
    }
}
