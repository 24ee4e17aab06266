#include "SilentPeer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace testsupport {

SilentPeer::SilentPeer(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        why_ = "the path is too long for a local socket";
        return;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        why_ = std::string("cannot listen: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return;
    }
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) {
        why_ = std::string("no eventfd: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    listener_ = fd;
    acceptor_ = std::thread([this] { accept(); });
}

SilentPeer::~SilentPeer() {
    if (acceptor_.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(::write(stop_, &one, sizeof one));
        acceptor_.join();
    }
    for (const int fd : connections_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
    if (stop_ >= 0) ::close(stop_);
}

std::size_t SilentPeer::taken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_.size();
}

void SilentPeer::accept() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(client);
    }
}

}  // namespace testsupport
