#include "plinth/platform/serial/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace plinth::serialline {
namespace {

using Clock = std::chrono::steady_clock;

speed_t speedFor(unsigned baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// Milliseconds left until the deadline, never negative.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the given poll event; false when the time ran out.
bool waitFor(int fd, short events, int timeoutMs, bool& failed) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc > 0) {
            if (p.revents & POLLNVAL) failed = true;
            return true;  // ready, or an error the next read/write reports
        }
        if (rc == 0) return false;
        if (errno != EINTR) {
            failed = true;
            return false;
        }
    }
}

}  // namespace

int openExclusive(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    error = 0;
    return fd;
}

ConfigureResult configureRaw(int fd, unsigned baud, int& error) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = errno;
        return ConfigureResult::ReadFailed;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    const speed_t speed = speedFor(baud);
    if (speed == B0 || ::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        error = EINVAL;
        return ConfigureResult::ApplyFailed;
    }
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = errno;
        return ConfigureResult::ApplyFailed;
    }
    error = 0;
    return ConfigureResult::Done;
}

std::size_t readBounded(int fd, std::uint8_t* buffer, std::size_t count, int totalMs, int intervalMs, bool& failed) {
    failed = false;
    std::size_t got = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(totalMs);
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) break;  // the far end hung up
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            failed = true;
            break;
        }
        int wait = remainingMs(deadline);
        if (got > 0 && intervalMs > 0 && intervalMs < wait) wait = intervalMs;
        // At the deadline the line is still looked at once: bytes that came
        // while this process was held up (stopped, or not given the CPU) are
        // there, not missing.
        if (!waitFor(fd, POLLIN, wait, failed)) break;
    }
    return got;
}

std::size_t writeBounded(int fd, const std::uint8_t* bytes, std::size_t count, int totalMs, bool& failed) {
    failed = false;
    std::size_t done = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(totalMs);
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            failed = true;
            break;
        }
        const int wait = remainingMs(deadline);
        if (wait == 0 || !waitFor(fd, POLLOUT, wait, failed)) break;
    }
    return done;
}

int bytesQueued(int fd) {
    int queued = 0;
    if (::ioctl(fd, FIONREAD, &queued) != 0) return -1;
    return queued;
}

long readQueued(int fd, std::uint8_t* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n > 0) return static_cast<long>(n);
        if (n == 0) return -1;  // the far end hung up
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

bool discardQueues(int fd, int& error) {
    if (::tcflush(fd, TCIOFLUSH) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool closeLine(int fd, int& error) {
    // The far end may outlive this descriptor (a pseudo-terminal held open by
    // a simulator): give up the claim so the next open is not refused.
    ::ioctl(fd, TIOCNXCL);
    if (::close(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace plinth::serialline
