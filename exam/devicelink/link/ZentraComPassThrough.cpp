// The pass-through server: packets from the outside peer on the device.
#include "devicelink/link/ZentraCom.h"

#include <QHostAddress>
#include <QMetaMethod>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// The most bytes one call takes: 20000 waiting bytes go in three calls of 9000, 9000 and 2000, and
// other events can run in between.
constexpr qint64 kReadLimit = 9000;
}

// Makes the newest loopback connection the one that is read; a peer from elsewhere is dropped
// before it can replace the current one.
void ZentraCom::acceptRecvConnection() {
    QTcpSocket* next = passServer->nextPendingConnection();
    if (!next) return;
    if (!next->peerAddress().isLoopback()) {
        debugOut(QStringLiteral("ZentraCom - pass-through peer refused: ") + next->peerAddress().toString() +
                 QStringLiteral(" \r"));
        next->abort();
        next->deleteLater();
        return;
    }
    // An earlier connection stays open but is no longer read.
    if (passSocket) disconnect(passSocket, &QTcpSocket::readyRead, this, &ZentraCom::readRecvDataExam);
    passSocket = next;
    // Bytes of an unfinished packet from the earlier peer would otherwise be joined to the first
    // bytes of this one.
    passBuffer.clear();
    connect(next, &QTcpSocket::readyRead, this, &ZentraCom::readRecvDataExam);
    // The socket deletes itself once its peer has left, and passSocket, a QPointer, then turns
    // null by itself.
    connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
}

void ZentraCom::readRecvDataExam() {
    // A queued call can arrive after the socket is gone, hence the null check. After the loop this
    // raw pointer is compared with passSocket before it is used, because a slot may have let the
    // socket go.
    QTcpSocket* socket = passSocket;
    if (!socket) return;
    log(QStringLiteral("readRecvDataExam - Daten empfangen: ") + QString::number(socket->bytesAvailable()) +
        QStringLiteral(" --> Auswertung..."));
    const std::vector<ComPacket> packets = passBuffer.append(socket->read(kReadLimit));
    if (packets.empty() && passBuffer.lacksHeader()) {
        debugOut(QStringLiteral("ZentraCom::readRecvDataExam()  - - bytes not available \r"));
    }
    log(QStringLiteral("readRecvDataExam - Pakete empfangen: ") + QString::number(packets.size()));

    // A slot on shutdownRequested may delete this link during the loop; self is then null and no
    // member may be touched any more.
    const QPointer<ZentraCom> self(this);
    for (const ComPacket& p : packets) {
        if (!p.isValid()) {
            debugOut(
                QStringLiteral("\n readRecvDataExam: Beim Daten-Empfang vom PC, ist ein Fehlerhaftes Paket "
                               "empfangen wurden \n \r"));
            log(
                QStringLiteral("readRecvDataExam: Beim Daten-Empfang vom PC, ist ein Fehlerhaftes Paket empfangen "
                               "wurden"));
        } else if (p.getCommand() == ComCommand::SHUTDOWN_SYSTEM) {
            closeMainWindow();
            if (!self) return;
        } else {
            debugOut(QStringLiteral("Command::default \r"));
            log(QStringLiteral("Command::default"));
        }
    }
    // Bytes beyond this read raise no new readyRead; they are taken next.
    if (passSocket == socket && socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &ZentraCom::readRecvDataExam, Qt::QueuedConnection);
    }
}

void ZentraCom::closeMainWindow() {
    if (!isSignalConnected(QMetaMethod::fromSignal(&ZentraCom::shutdownRequested))) {
        debugOut(QStringLiteral("ZentraCom - closeApp() of the main window not reachable \r"));
        return;
    }
    emit shutdownRequested();
}

// 0 while the server is not listening.
quint16 ZentraCom::passThroughPort() const { return passServer->serverPort(); }
