/*
 * Holds a loopback TCP port with one bound socket that never listens, and opens a second socket on
 * the same port while connections are wanted. The constructor lets the kernel pick the port and
 * reads the number back. After that only the second socket comes and goes, so the port number
 * stays the same across listening and not listening.
 */
#include "LoopbackPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace standin {
namespace {

// The reserving and the listening socket both need SO_REUSEPORT, set before bind, or the second
// bind to the port would fail.
int sharedSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    return fd;
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

LoopbackPort::LoopbackPort() {
    reserveFd_ = sharedSocket();
    sockaddr_in address = loopback(0);
    if (::bind(reserveFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(reserveFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

LoopbackPort::~LoopbackPort() {
    stopListening();
    ::close(reserveFd_);
}

int LoopbackPort::listen() {
    // A repeated call returns the open socket, as a second listener on the port would draw off
    // part of the connects.
    if (listenFd_ >= 0) return listenFd_;
    const int fd = sharedSocket();
    sockaddr_in address = loopback(port_);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("listen failed on port " + std::to_string(port_));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    listenFd_ = fd;
    return fd;
}

void LoopbackPort::stopListening() {
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void prepareClientSocket(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace standin
