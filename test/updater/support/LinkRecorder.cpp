/*
 * Records what the link signals so that a test on another thread can look at it later. Each
 * handler appends to a list or raises a counter under one mutex, and the getters hand out separate
 * copies under the same mutex. eventually() is the waiting side: it polls a condition, usually one
 * built on these getters, while keeping the caller's events moving.
 */
#include "LinkRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <type_traits>
#include <QThread>

namespace updatertest {

using pcupdater::ZentraCom;

LinkRecorder::LinkRecorder(ZentraCom& link) {
    // A direct connection runs the handler on the emitting thread during the emit. Records are
    // therefore made without an event loop on either side, and the mutex is needed because getters
    // may be called from another thread.
    const auto direct = Qt::DirectConnection;
    // The context object is the link, not the recorder, so the connections last as long as the
    // link does. The recorder must stay alive while the link can still emit.
    QObject::connect(
        &link, &ZentraCom::devInfoRecv, &link,
        [this](const QString& t) {
            QMutexLocker lock(&mutex_);
            devInfo_ << t;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::setInfoForReconnect, &link,
        [this](const QString& t) {
            QMutexLocker lock(&mutex_);
            reconnect_ << t;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::middleInfoChanged, &link,
        [this](const QString& t) {
            QMutexLocker lock(&mutex_);
            middle_ << t;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::setInfoToMain, &link,
        [this](const QString& t, int v, bool visible, const QString& b) {
            QMutexLocker lock(&mutex_);
            infoToMain_ << InfoToMain{t, v, visible, b};
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::setStatusValue, &link,
        [this](int v) {
            QMutexLocker lock(&mutex_);
            status_ << v;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::progressChanged, &link,
        [this](int v) {
            QMutexLocker lock(&mutex_);
            progress_ << v;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::stateChanged, &link,
        [this](ZentraCom::State s) {
            QMutexLocker lock(&mutex_);
            states_ << s;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::setNextUpdatePart, &link,
        [this] {
            QMutexLocker lock(&mutex_);
            ++nextParts_;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::updatePartFailed, &link,
        [this] {
            QMutexLocker lock(&mutex_);
            ++failedParts_;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::deviceFound, &link,
        [this] {
            QMutexLocker lock(&mutex_);
            ++devicesFound_;
        },
        direct);
    QObject::connect(
        &link, &ZentraCom::commandFinished, &link,
        [this] {
            QMutexLocker lock(&mutex_);
            ++commandsFinished_;
        },
        direct);
}

namespace {

// Lists go as copies of their own: the link thread appends in place while a
// test looks at what it got, and a shared buffer's count is looked at
// without ordering.
template <typename T>
T ownCopy(const T& value) {
    // Copying a Qt container only shares its buffer; detach() then gives the copy its own. Plain
    // counters are not class types and skip that step.
    T copy = value;
    if constexpr (std::is_class_v<T>) copy.detach();
    return copy;
}

}  // namespace

// The return value is built before the lock is released, so the detach happens while no handler
// can append.
#define RECORDER_GETTER(type, name, member) \
    type LinkRecorder::name() const {       \
        QMutexLocker lock(&mutex_);         \
        return ownCopy(member);             \
    }
RECORDER_GETTER(QStringList, devInfoTexts, devInfo_)
RECORDER_GETTER(QStringList, reconnectTexts, reconnect_)
RECORDER_GETTER(QStringList, middleTexts, middle_)
RECORDER_GETTER(QList<InfoToMain>, infoToMain, infoToMain_)
RECORDER_GETTER(QList<int>, statusValues, status_)
RECORDER_GETTER(QList<int>, progressValues, progress_)
RECORDER_GETTER(QList<ZentraCom::State>, states, states_)
RECORDER_GETTER(int, nextParts, nextParts_)
RECORDER_GETTER(int, failedParts, failedParts_)
RECORDER_GETTER(int, devicesFound, devicesFound_)
RECORDER_GETTER(int, commandsFinished, commandsFinished_)
#undef RECORDER_GETTER

QStringList LinkRecorder::infoToMainTexts() const {
    QStringList texts;
    // infoToMain() takes the mutex itself and returns a copy, so the loop runs unlocked. Locking
    // here as well would deadlock if the mutex is not recursive.
    for (const InfoToMain& i : infoToMain()) texts << i.text;
    return texts;
}

bool eventually(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0. Processing events here lets signals queued to the calling thread arrive while
    // it waits.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace updatertest
