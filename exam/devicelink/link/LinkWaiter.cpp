#include "devicelink/link/LinkWaiter.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>

namespace {

constexpr short kReadable = POLLIN | POLLHUP | POLLERR;

// The socket's descriptor where a wait on it stands for the whole wait: the
// socket is connected (its notifier is all the dispatcher would serve) and
// has written everything (no write notifier is needed). -1 otherwise.
int pollableDescriptor(const QAbstractSocket& socket) {
    if (socket.state() != QAbstractSocket::ConnectedState || socket.bytesToWrite() > 0) return -1;
    return static_cast<int>(socket.socketDescriptor());
}

// Reads what the kernel holds for the socket into its buffer, as its read
// notifier would in an event round. Only called once the descriptor has
// been seen readable, so the zero wait never times out (which would set the
// socket's error).
void readArrived(QAbstractSocket& socket) { socket.waitForReadyRead(0); }

}  // namespace

LinkWaiter::LinkWaiter() : wakeDescriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

LinkWaiter::~LinkWaiter() {
    if (wakeDescriptor_ >= 0) ::close(wakeDescriptor_);
}

void LinkWaiter::attach() {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    dispatcher_ = QThread::currentThread()->eventDispatcher();
    wake_.setNotify([this] { notify(); });
}

void LinkWaiter::detach() {
    wake_.setNotify({});
    dispatcher_ = nullptr;
    timer_.reset();
}

void LinkWaiter::notify() {
    // The wake-up is kept before this is called, and each wait takes the
    // kept one after it has said which kind it is: a wait that this misses
    // has not begun yet and finds the wake-up kept. A link thread that is
    // busy is told nothing; it looks at the kept wake-up before it waits.
    if (pollingSocket_.load()) {
        ::eventfd_write(wakeDescriptor_, 1);
    } else if (waitingInDispatcher_.load() && dispatcher_) {
        dispatcher_->wakeUp();
    }
}

void LinkWaiter::wake() { wake_.wake(); }

void LinkWaiter::poll() {
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher()) {
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
}

void LinkWaiter::pullAvailable(QAbstractSocket& socket) {
    const int descriptor = pollableDescriptor(socket);
    if (descriptor < 0) {
        poll();
        return;
    }
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, 0) > 0 && (ready.revents & kReadable)) readArrived(socket);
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
        waitingInDispatcher_.store(true);
        if (wake_.take()) {
            waitingInDispatcher_.store(false);
            return true;
        }
        if (remaining > 0) timer_->start(static_cast<int>(std::min<qint64>(remaining, INT_MAX)));
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        timer_->stop();
        waitingInDispatcher_.store(false);
    }
}

bool LinkWaiter::waitOnSocket(QAbstractSocket& socket, const QDeadlineTimer& deadline,
                              const std::function<bool()>& done, Arrivals arrivals) {
    for (;;) {
        if (done && done()) return true;
        const int descriptor = dispatcher_ && wakeDescriptor_ >= 0 ? pollableDescriptor(socket) : -1;
        if (descriptor < 0) return waitUntil(deadline, done);
        switch (pollSocket(socket, descriptor, deadline, arrivals)) {
        case Polled::woken:
        case Polled::readable: return true;
        case Polled::ready: break;
        case Polled::other: return waitUntil(deadline, done);
        case Polled::deadline:
            // Quiet until the deadline: whatever else was posted to the link
            // thread's objects is served now, as the dispatcher's wait would
            // have served it.
            poll();
            return (done && done()) || wake_.take();
        }
    }
}

LinkWaiter::Polled LinkWaiter::pollSocket(QAbstractSocket& socket, int descriptor, const QDeadlineTimer& deadline,
                                          Arrivals arrivals) {
    pollingSocket_.store(true);
    if (wake_.take()) {
        pollingSocket_.store(false);
        return Polled::woken;
    }
    pollfd fds[2] = {{descriptor, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
    int ready = 0;
    for (;;) {
        const qint64 left = deadline.remainingTimeNSecs();
        if (left == 0) break;
        timespec timeout{};
        if (left > 0) {
            timeout.tv_sec = static_cast<time_t>(left / 1000000000);
            timeout.tv_nsec = static_cast<long>(left % 1000000000);
        }
        ready = ::ppoll(fds, 2, left < 0 ? nullptr : &timeout, nullptr);
        if (ready > 0 || (ready < 0 && errno != EINTR)) break;
        ready = 0;
    }
    pollingSocket_.store(false);
    if (ready < 0) return Polled::other;
    if (ready == 0) return Polled::deadline;
    // The wake-up itself stays kept; the next look takes it.
    if (fds[1].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wakeDescriptor_, &count);
    }
    if (fds[0].revents & POLLNVAL) return Polled::other;
    if ((fds[0].revents & kReadable) && arrivals == Arrivals::kernelKeepsData) return Polled::readable;
    if (fds[0].revents & kReadable) {
        const qint64 before = socket.bytesAvailable();
        readArrived(socket);
        // Readable, yet nothing read and the socket still connected: a wait
        // on the descriptor would end at once again, so the dispatcher's
        // wait takes over.
        if (socket.bytesAvailable() == before && socket.state() == QAbstractSocket::ConnectedState) {
            return Polled::other;
        }
    }
    return Polled::ready;
}
