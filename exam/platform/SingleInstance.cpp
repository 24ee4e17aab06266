#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// What a later start sends; anything else on the socket is ignored, so a
// stray client cannot pull the program to the front by connecting alone.
const QByteArray kActivationRequest = QByteArrayLiteral("activate\n");

// A running first instance answers at once (the connection is taken by the
// kernel, not by its event loop).
constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 1000;

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), name_(key + QLatin1Char('-') + QString::number(::getuid())) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const { return name_; }

bool SingleInstance::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(name_, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        // Refused or missing: nobody listens (a socket file left behind
        // refuses at once). Anything else, such as a first instance too
        // busy to answer in time, still counts as running: two programs
        // must never drive the device at once.
        const QLocalSocket::LocalSocketError error = socket.error();
        if (error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError) return false;
        qWarning().noquote() << "SingleInstance: the running instance does not answer:" << socket.errorString();
        return true;
    }
    socket.write(kActivationRequest);
    if (!socket.waitForBytesWritten(kWriteTimeoutMs))
        qWarning().noquote() << "SingleInstance: the running instance did not take the request:"
                             << socket.errorString();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
    return true;
}

bool SingleInstance::claim() {
    if (server_) return true;
    if (askRunningInstance()) return false;

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket file left there belongs to an instance
    // that ended without removing it.
    QLocalServer::removeServer(name_);
    if (!server->listen(name_)) {
        // Another start may have won the race between the two steps above.
        const QString error = server->errorString();
        delete server;
        if (askRunningInstance()) return false;
        errorString_ = error;
        qWarning().noquote() << "SingleInstance: cannot listen on" << name_ << ":" << error
                             << "- running without the single-instance guard";
        return true;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The request may have arrived with the connection already.
        if (socket->bytesAvailable() > 0) readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    QByteArray& pending = pending_[socket];
    pending += socket->readAll();
    if (pending.contains(kActivationRequest)) {
        pending.clear();
        emit activationRequested();
    } else if (pending.size() >= kActivationRequest.size()) {
        // Only a tail that may still grow into the request is kept.
        pending = pending.right(kActivationRequest.size() - 1);
    }
}
