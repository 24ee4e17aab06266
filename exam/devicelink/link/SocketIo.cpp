#include "devicelink/link/SocketIo.h"

#include <QAbstractSocket>

#include <sys/socket.h>

#include <cerrno>

namespace {

int directDescriptor(const QAbstractSocket& socket) {
    if (socket.state() != QAbstractSocket::ConnectedState) return -1;
    return static_cast<int>(socket.socketDescriptor());
}

}  // namespace

void writeAndFlush(QAbstractSocket& socket, const char* data, qint64 size) {
    qint64 sent = 0;
    const int descriptor = directDescriptor(socket);
    if (descriptor >= 0 && size > 0 && socket.bytesToWrite() == 0) {
        const ssize_t n = ::send(descriptor, data, static_cast<size_t>(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        // Anything but bytes taken is left for the socket to meet on its own
        // write, so that it reports and handles the error as it always has.
        if (n > 0) sent = n;
    }
    if (sent == size) return;
    socket.write(data + sent, size - sent);
    socket.flush();
}

qint64 readNow(QAbstractSocket& socket, char* buffer, qint64 capacity) {
    const int descriptor = directDescriptor(socket);
    if (descriptor < 0 || capacity <= 0 || socket.bytesAvailable() > 0) return 0;
    ssize_t n;
    do {
        n = ::recv(descriptor, buffer, static_cast<size_t>(capacity), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) return n;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    // The end of the stream stays readable, and after an error the kernel
    // reports the end: the socket's own read meets it now and closes the
    // socket, as its read notifier would.
    socket.waitForReadyRead(0);
    return 0;
}
