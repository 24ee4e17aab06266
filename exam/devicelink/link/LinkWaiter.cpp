#include "devicelink/link/LinkWaiter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

LinkWaiter::LinkWaiter() = default;
LinkWaiter::~LinkWaiter() = default;

void LinkWaiter::attach() {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    std::lock_guard<std::mutex> lock(mutex_);
    dispatcher_ = QThread::currentThread()->eventDispatcher();
}

void LinkWaiter::detach() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dispatcher_ = nullptr;
    }
    timer_.reset();
}

void LinkWaiter::wake() {
    woken_.store(true);
    std::lock_guard<std::mutex> lock(mutex_);
    if (dispatcher_) dispatcher_->wakeUp();
}

void LinkWaiter::poll() {
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher()) {
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
}

bool LinkWaiter::waitUntil(const QDeadlineTimer& deadline, const std::function<bool()>& done) {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    for (;;) {
        if (done && done()) return true;
        if (woken_.exchange(false)) return true;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) return false;
        if (!dispatcher || !timer_) {
            // Without an event dispatcher there is nothing to wake on.
            QThread::msleep(static_cast<unsigned long>(remaining < 0 ? 10 : std::min<qint64>(remaining, 10)));
            continue;
        }
        if (remaining > 0) timer_->start(static_cast<int>(std::min<qint64>(remaining, INT_MAX)));
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        timer_->stop();
    }
}
