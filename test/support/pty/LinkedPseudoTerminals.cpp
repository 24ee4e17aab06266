#include "LinkedPseudoTerminals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace testsupport {

LinkedPseudoTerminals::LinkedPseudoTerminals() {
    stopFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ok_ = first_.ok() && second_.ok() && stopFd_ >= 0;
    if (ok_) thread_ = std::thread([this] { relay(); });
}

LinkedPseudoTerminals::~LinkedPseudoTerminals() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0) ::close(stopFd_);
}

void LinkedPseudoTerminals::relay() {
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        pollfd fds[3] = {{first_.masterFd(), POLLIN, 0}, {second_.masterFd(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[2].revents) return;
        bool idle = true;
        for (int side = 0; side < 2; ++side) {
            if (!(fds[side].revents & POLLIN)) continue;
            const ssize_t n = ::read(fds[side].fd, buffer.data(), buffer.size());
            if (n <= 0) continue;
            idle = false;
            // Counted before they are passed on: a reader that has the
            // bytes then finds them counted, however late this thread runs
            // again after the send.
            (side == 0 ? firstToSecond_ : secondToFirst_) += static_cast<std::uint64_t>(n);
            PseudoTerminalEnd& to = side == 0 ? second_ : first_;
            to.send(buffer.data(), static_cast<std::size_t>(n));
        }
        // A master whose slave is closed for the moment reports a hang-up
        // on every wait; pace the loop instead of spinning on it.
        if (idle) {
            pollfd stop{stopFd_, POLLIN, 0};
            if (::poll(&stop, 1, 5) > 0) return;
        }
    }
}

}  // namespace testsupport
