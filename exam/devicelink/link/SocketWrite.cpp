#include "devicelink/link/SocketWrite.h"

#include <QAbstractSocket>

#include <sys/socket.h>

#include <cerrno>

void writeAndFlush(QAbstractSocket& socket, const char* data, qint64 size) {
    qint64 sent = 0;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor >= 0 && size > 0 && socket.state() == QAbstractSocket::ConnectedState &&
        socket.bytesToWrite() == 0) {
        const ssize_t n = ::send(descriptor, data, static_cast<size_t>(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        // Anything but bytes taken or a full send buffer is left for the
        // socket to meet on its own write, so that it reports and handles
        // the error as it always has.
        if (n > 0) sent = n;
    }
    if (sent == size) return;
    socket.write(data + sent, size - sent);
    socket.flush();
}
