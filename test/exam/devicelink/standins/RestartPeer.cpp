/*
 * Accepts connections on a loopback port in its own thread and appends what each one sends to a
 * record of its own. Callers set flags under the mutex and write a byte into a pipe to end the
 * thread's poll; the thread reports progress through the condition variable. The records stay
 * after their connections close, so they can be read at any later time.
 */
#include "RestartPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace standin {

RestartPeer::RestartPeer(bool listening, bool closeAfterRead)
    : closeAfterRead_(closeAfterRead), wantListening_(listening) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    // The thread starts only once the pipe exists, because run() polls its read end.
    thread_ = std::thread([this] { run(); });
    if (listening) listen();
}

RestartPeer::~RestartPeer() {
    {
        // The flag is set before the wake byte is written, so the woken loop finds it. The pipe is
        // closed after the join because the thread uses it until then.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void RestartPeer::listen() {
    std::unique_lock<std::mutex> lock(mutex_);
    wantListening_ = true;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    // Waiting releases the mutex, which the thread needs to open the port and set listening_.
    changed_.wait(lock, [this] { return listening_; });
}

std::vector<std::vector<std::uint8_t>> RestartPeer::connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool RestartPeer::waitForRequests(std::size_t count, std::size_t bytes, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t complete = 0;
        // With count 2 and bytes 36, records of 36, 10 and 40 bytes make two complete ones and end
        // the wait; 36 and 10 do not.
        for (const auto& c : received_) complete += c.size() >= bytes ? 1 : 0;
        return complete >= count;
    });
}

void RestartPeer::run() {
    std::vector<int> clients;       // open connections
    // Keeps bytes with their record when positions shift: if the first of two connections closes,
    // clients[0] is the second one and slot[0] is 1.
    std::vector<std::size_t> slot;  // their index in received_
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            if (wantListening_ && !listening_) {
                port_.listen();
                listening_ = true;
                changed_.notify_all();
            }
        }
        // While the port is not listening its descriptor is -1, which poll ignores.
        std::vector<pollfd> fds{{wakeRead_, POLLIN, 0}, {port_.listenFd(), POLLIN, 0}};
        for (const int c : clients) fds.push_back({c, POLLIN, 0});
        ::poll(fds.data(), fds.size(), -1);
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
            const int fd = ::accept4(port_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                clients.push_back(fd);
                slot.push_back(received_.size());
                received_.emplace_back();
                changed_.notify_all();
            }
        }
        // Entry i belongs to clients[i - 2]. A client accepted in this pass has no entry yet and
        // is polled in the next one.
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const std::size_t k = i - 2;
            std::uint8_t buffer[512];
            const ssize_t n = ::recv(clients[k], buffer, sizeof buffer, 0);
            if (n > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                received_[slot[k]].insert(received_[slot[k]].end(), buffer, buffer + n);
                changed_.notify_all();
            }
            if (n == 0 || (n > 0 && closeAfterRead_) || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                ::close(clients[k]);
                // Only marked here, because erasing at once would shift the clients that the
                // remaining entries refer to.
                clients[k] = -1;
            }
        }
        // Goes backwards so that an erase moves only entries already checked.
        for (std::size_t k = clients.size(); k-- > 0;) {
            if (clients[k] < 0) {
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(k));
                slot.erase(slot.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
    for (const int c : clients) ::close(c);
}

}  // namespace standin
