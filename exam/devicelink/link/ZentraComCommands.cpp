// The device commands: each sender builds one packet and queues it.
#include "devicelink/link/DisplayImagePath.h"
#include "devicelink/link/ZentraCom.h"

#include <cmath>
#include <limits>

namespace {

std::unique_ptr<ComPacket> packet(int command, const char* data = nullptr, quint32 length = 0) {
    return std::make_unique<ComPacket>(command, data, length);
}

std::unique_ptr<ComPacket> packetWithByte(int command, int value) {
    const char byte = static_cast<char>(value & 0xFF);
    return packet(command, &byte, 1);
}

}  // namespace

void ZentraCom::queue(std::unique_ptr<ComPacket> next, const std::function<void()>& remember) {
    if (!next->hasWireForm()) {
        // The packet refused its payload, so nothing of it can go out.
        const QString text = QStringLiteral("ZentraCom - packet refused by its build, not queued");
        debugOut(text + QStringLiteral(" \r"));
        log(text);
        return;
    }
    bool wasReady = false;
    {
        QMutexLocker lock(&linkMutex);
        // Remembered together with queuing, so that a concurrent drop of the
        // queue also forgets this value.
        if (remember) remember();
        sendQueue.push_back(std::move(next));
        // Before the link thread can take the packet, so that the label
        // turns busy here and now rather than through the link thread.
        wasReady = readyShown.exchange(false);
    }
    if (wasReady) showBusy();
    waiter.wake();
}

void ZentraCom::heightUp() {
    if (!online) {
        emit commandFinished();
        return;
    }
    queue(packet(ComCommand::HEIGHT_UP));
}

void ZentraCom::heightDown() {
    if (!online) {
        emit commandFinished();
        return;
    }
    queue(packet(ComCommand::HEIGHT_DOWN));
}

void ZentraCom::heightStop() {
    if (!online) {
        emit commandFinished();
        return;
    }
    queue(packet(ComCommand::HEIGHT_STOP));
}

void ZentraCom::moveDisplay(double position) {
    if (!displayMovesEnabled) return;
    if (!online) {
        emit commandFinished();
        return;
    }
    // The controller reads the position as an unsigned number, so a
    // negative one would send the display towards 4.29e9 micrometres. A
    // value that truncates to 0 (-0.7) is a position of 0.
    const double truncated = std::trunc(position);
    if (!std::isfinite(position) || truncated < 0 || truncated > std::numeric_limits<qint32>::max()) {
        const QString text =
            QStringLiteral("ZentraCom::moveDisplay() - position out of range: ") + QString::number(position, 'g', 17);
        debugOut(text + QStringLiteral(" \r"));
        log(text);
        return;
    }
    const auto value = static_cast<qint32>(truncated);
    if (lastDisplay.equals(value)) return;
    char bytes[4];
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(value));
    queue(packet(ComCommand::MOVE_DISPLAY, bytes, sizeof bytes), [this, value] { lastDisplay = value; });
}

void ZentraCom::setFilter(int filter) {
    if (!online) {
        emit commandFinished();
        return;
    }
    if (filter == lastFilter) {
        emit commandFinished();
        return;
    }
    if (filter == 4) {
        lastFilter = 4;
        return;
    }
    queue(packetWithByte(ComCommand::SET_FILTER, filter), [this, filter] { lastFilter = filter; });
}

void ZentraCom::switchLights(bool on) {
    if (!online) {
        emit commandFinished();
        return;
    }
    if (lastLights.equals(on)) return;
    queue(packetWithByte(ComCommand::SWITCH_LIGHTS, on ? 1 : 0), [this, on] { lastLights = on; });
}

void ZentraCom::forgetLights() {
    // Under the mutex, as queuing and dropping change the memory there.
    QMutexLocker lock(&linkMutex);
    lastLights.forget();
}

void ZentraCom::calibrate(bool height, bool display, bool filter) {
    if (!online) {
        emit commandFinished();
        return;
    }
    queue(packetWithByte(ComCommand::CALIBRATE, (height ? 1 : 0) + (display ? 2 : 0) + (filter ? 4 : 0)));
}

void ZentraCom::displayImage(const QString& name) {
    if (!online) {
        emit commandFinished();
        return;
    }
    const std::optional<QByteArray> path = DisplayImagePath::forName(name);
    if (!path) {
        QString shown;
        for (const QChar c : name) {
            shown += c.isPrint() ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        const QString text =
            QStringLiteral("ZentraCom::displayImage() - picture name refused: \"") + shown + QLatin1Char('"');
        debugOut(text + QStringLiteral(" \r"));
        log(text);
        return;
    }
    queue(packet(ComCommand::DISPLAY_IMAGE, path->constData(), static_cast<quint32>(path->size())));
}

void ZentraCom::showScreensaver() {
    if (!online) {
        emit commandFinished();
        return;
    }
    if (!ledsEnabled) return;
    queue(packet(ComCommand::SCREENSAVER));
}

void ZentraCom::switchLeds(const char* pattern) {
    if (!online) {
        emit commandFinished();
        return;
    }
    if (!ledsEnabled) return;
    if (!pattern) {
        debugOut(QStringLiteral("ZentraCom::switchLeds() - no pattern \r"));
        return;
    }
    queue(packet(ComCommand::SWITCH_LEDS, pattern, 4));
}

void ZentraCom::clearQueue() {
    std::deque<std::unique_ptr<ComPacket>> dropped;
    QMutexLocker lock(&linkMutex);
    dropped.swap(sendQueue);
    for (auto& p : dropped) {
        // A dropped HEIGHT_STOP would leave the height motor turning until
        // it reaches its end.
        if (p->getCommand() == ComCommand::HEIGHT_STOP) {
            sendQueue.push_back(std::move(p));
            continue;
        }
        forgetRememberedValueOf(*p);
    }
}

void ZentraCom::dropQueued(int command) {
    std::deque<std::unique_ptr<ComPacket>> dropped;
    QMutexLocker lock(&linkMutex);
    dropped.swap(sendQueue);
    for (auto& p : dropped) {
        if (p->getCommand() != command) {
            sendQueue.push_back(std::move(p));
            continue;
        }
        forgetRememberedValueOf(*p);
    }
}

void ZentraCom::forgetRememberedValueOf(const ComPacket& p) {
    switch (p.getCommand()) {
    case ComCommand::MOVE_DISPLAY: lastDisplay.forget(); break;
    case ComCommand::SET_FILTER: lastFilter = 4; break;
    case ComCommand::SWITCH_LIGHTS: lastLights.forget(); break;
    default: break;
    }
}

void ZentraCom::forgetRememberedValues() {
    lastDisplay.forget();
    lastFilter = 4;
    lastLights.forget();
}

QList<QByteArray> ZentraCom::queuedPackets() const {
    QList<QByteArray> packets;
    QMutexLocker lock(&linkMutex);
    for (const auto& p : sendQueue) packets.append(QByteArray(p->getPacket(), p->getPacketSize()));
    return packets;
}

void ZentraCom::showReady() {
    if (QThread::currentThread() == thread()) {
        setStatusLamp(true);
    } else {
        refreshStatusLamp();
    }
}

void ZentraCom::showBusy() {
    if (QThread::currentThread() == thread()) {
        setStatusLamp(false);
    } else {
        refreshStatusLamp();
    }
}

void ZentraCom::refreshStatusLamp() {
    // From the link thread: the label is changed in the GUI thread, to the
    // picture that matches readyShown when the change is carried out, so
    // that changes from both threads cannot arrive out of order.
    if (statusRefreshPending.exchange(true)) return;
    emit statusRefreshRequested(QPrivateSignal());
}

void ZentraCom::applyStatusRefresh() {
    statusRefreshPending = false;
    setStatusLamp(readyShown.load());
}

void ZentraCom::setStatusLamp(bool ready) { emit statusLampChanged(ready); }
