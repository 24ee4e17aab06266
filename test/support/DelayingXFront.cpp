#include "DelayingXFront.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace testsupport {
namespace {

// Whether the stop came within ms (-1: waits for fd or the stop); fd ready
// (when given) ends the wait early.
bool stopped(int stop, int fd, int ms) {
    pollfd fds[2] = {{stop, POLLIN, 0}, {fd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, fd >= 0 ? 2 : 1, ms);
        if (ready < 0 && errno == EINTR) continue;
        return ready < 0 || (fds[0].revents & POLLIN);
    }
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DelayingXFront::DelayingXFront(int display, std::chrono::milliseconds delay) : display_(display), delay_(delay) {
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
    const int one = 1;
    if (stop_ < 0 || listener_ < 0 || ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        why_ =
            std::string("no listening socket on port ") + std::to_string(6000 + display) + ": " + std::strerror(errno);
        return;
    }
    name_ = "127.0.0.1:" + std::to_string(display);
    acceptor_ = std::thread([this] { accept(); });
}

DelayingXFront::~DelayingXFront() {
    if (stop_ >= 0) {
        const std::uint64_t one = 1;
        static_cast<void>(::write(stop_, &one, sizeof one));
    }
    if (acceptor_.joinable()) acceptor_.join();
    // No new pump after the acceptor's end.
    for (std::thread& pump : pumps_) pump.join();
    for (const int fd : sockets_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
    if (stop_ >= 0) ::close(stop_);
}

void DelayingXFront::accept() {
    while (!stopped(stop_, listener_, -1)) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display_);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.push_back(client);
        if (server < 0) continue;
        sockets_.push_back(server);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::shutdown(client, SHUT_RDWR);
            continue;
        }
        pumps_.emplace_back([this, client, server] { pump(client, server, true); });
        pumps_.emplace_back([this, client, server] { pump(server, client, false); });
    }
}

// Passes what from sends on to to until either end goes or the front stops;
// then the connection's other direction ends as well.
void DelayingXFront::pump(int from, int to, bool delayed) {
    char buffer[65536];
    while (!stopped(stop_, from, -1)) {
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (delayed && stopped(stop_, -1, static_cast<int>(delay_.count()))) break;
        if (!writeAll(to, buffer, static_cast<std::size_t>(n))) break;
    }
    ::shutdown(from, SHUT_RDWR);
    ::shutdown(to, SHUT_RDWR);
}

}  // namespace testsupport
