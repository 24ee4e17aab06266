/*
 * Opens a pseudo-terminal pair and works on its master side, which is non-blocking: send() and
 * receive() try the transfer first and poll only when it cannot go on, while receiveSome() polls
 * first. hangUp() sets both descriptors to -1, after which ok() is false, sending fails and
 * receiving brings nothing. The destructor goes through it as well, so an earlier hangUp() does no
 * harm.
 */
#include "plinth/platform/serial/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace plinth::serialline {

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    int master = -1;
    int slave = -1;
    // On failure both members keep their -1, which is what ok() looks at.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    // Without raw mode the terminal would echo bytes and translate some, such as carriage returns,
    // so binary data would arrive changed.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    path_ = name;
}

PseudoTerminal::~PseudoTerminal() { hangUp(); }

void PseudoTerminal::hangUp() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

bool PseudoTerminal::send(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (master_ < 0) return false;
        const ssize_t n = ::write(master_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The 100 ms bound one wait, not the whole call: afterwards the write is simply tried
            // again.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

bool PseudoTerminal::send(const std::string& text) { return send(std::vector<std::uint8_t>(text.begin(), text.end())); }

std::vector<std::uint8_t> PseudoTerminal::receive(std::size_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // Fixed once, so bytes that trickle in do not extend the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[512];
    while (out.size() < count) {
        // Never asks for more than is missing, so later bytes stay queued: for 600 it asks for
        // 512, then, if those came at once, for 88.
        const std::size_t want = std::min(sizeof chunk, count - out.size());
        const ssize_t n = ::read(master_, chunk, want);
        if (n > 0) {
            out.insert(out.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return out;
}

std::vector<std::uint8_t> PseudoTerminal::receiveSome(std::size_t max, int timeoutMs) {
    std::vector<std::uint8_t> bytes;
    if (master_ < 0) return bytes;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return bytes;
    bytes.resize(max);
    const ssize_t n = ::read(master_, bytes.data(), max);
    // Cuts the buffer back to what came; a failed read leaves it empty.
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

std::vector<std::uint8_t> PseudoTerminal::drain(int quietMs) {
    std::vector<std::uint8_t> out;
    for (;;) {
        // The end is a full round without a byte. With quietMs 50 and the last byte at 30 ms, the
        // first round ends at 50 with data and the second at 100 with none.
        std::vector<std::uint8_t> part = receive(4096, quietMs);
        if (part.empty()) return out;
        out.insert(out.end(), part.begin(), part.end());
    }
}

}  // namespace plinth::serialline
