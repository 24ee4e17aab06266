/*
 * Plays the device's side of the line over a pseudo-terminal. The constructor opens both ends,
 * sending and receiving use the master, and hanging up closes both. After that, sends of any bytes
 * fail and receives come back empty.
 */
#include "PseudoTerminalEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace pcupdater::platform {

PseudoTerminalEnd::PseudoTerminalEnd() {
    int master = -1, slave = -1;
    char name[256] = {};
    // On failure both members stay -1 and the path empty, which ok() reports.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    path_ = name;
}

PseudoTerminalEnd::~PseudoTerminalEnd() { hangUp(); }

void PseudoTerminalEnd::hangUp() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    // Resetting to -1 lets the destructor call this again without closing a descriptor number that
    // may since have been reused.
    slave_ = master_ = -1;
}

bool PseudoTerminalEnd::send(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (master_ < 0) return false;
        const ssize_t n = ::write(master_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The master is non-blocking, so a full line gives EAGAIN; each wait lasts at most 100
            // ms before the write is retried.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> PseudoTerminalEnd::receive(std::size_t max, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    if (master_ < 0) return bytes;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0 || !(p.revents & POLLIN)) return bytes;
    // Sized for the largest read, then cut to what one read brought, which may be less than max.
    bytes.resize(max);
    const ssize_t n = ::read(master_, bytes.data(), max);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

}  // namespace pcupdater::platform
