/*
 * Drives a tty through poll, with an eventfd beside it so that another thread can end a wait.
 * Reads, waits and writes enter as users of the descriptor and leave when done. Closing bars new
 * users, wakes the present ones and releases the descriptor only when the count is zero. The mutex
 * guards this bookkeeping and is not held during the I/O itself.
 */
#include "pcupdater/platform/TtyUsbPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pcupdater::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left for one poll, never negative, because poll takes a negative time-out as
// endless. The cap of 60000 keeps the cast within int; a 90 s wait simply polls twice, since
// callers check the deadline themselves.
int msUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > 60000 ? 60000 : static_cast<int>(left);
}

bool makeRaw(int fd, int& error) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        error = errno;
        return false;
    }
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN and VTIME both 0 the tty does no waiting of its own; poll and the deadline do it
    // all.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B38400);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<TtyUsbPort> TtyUsbPort::open(const std::string& path, int& error) {
    error = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (!::isatty(fd)) {
        error = ENOTTY;
        ::close(fd);
        return nullptr;
    }
    if (::ioctl(fd, TIOCEXCL) != 0 || !makeRaw(fd, error)) {
        // A failed ioctl leaves error at 0 and its reason in errno, while makeRaw has already
        // stored its own.
        if (error == 0) error = errno;
        ::close(fd);
        return nullptr;
    }
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TtyUsbPort>(new TtyUsbPort(path, fd, wakeFd));
}

TtyUsbPort::TtyUsbPort(std::string path, int fd, int wakeFd) : path_(std::move(path)), fd_(fd), wakeFd_(wakeFd) {}

// The eventfd goes last because close() still wakes users through it and drains it.
TtyUsbPort::~TtyUsbPort() {
    close();
    ::close(wakeFd_);
}

bool TtyUsbPort::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fd_ >= 0 && !closing_;
}

bool TtyUsbPort::enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Refusing while closing_ is set means the user count can only fall once a close has begun.
    if (fd_ < 0 || closing_) return false;
    ++users_;
    return true;
}

void TtyUsbPort::leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The last user out wakes a close() that waits for the count to reach zero.
    if (--users_ == 0) idle_.notify_all();
}

// The eventfd keeps its count until a wait reads it, so a wake sent before the wait starts still
// ends it. Several unread wakes add up and end just one wait.
void TtyUsbPort::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

// Waits until input is there, the wait is woken, the line hangs up or the
// deadline passes. Called between enter() and leave().
ReadResult TtyUsbPort::waitInput(Clock::time_point deadline) {
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, msUntil(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return {ReadStatus::Failed, 0, errno};
        }
        // Checked before the tty, so a wake wins when both are ready; the input stays in the tty
        // for the next read. Reading resets the count to 0, otherwise the next wait would end at
        // once too.
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
            return {ReadStatus::Woken, 0, 0};
        }
        // Input comes before hang-up, so bytes that arrived before the line dropped are still
        // delivered.
        if (fds[0].revents & POLLIN) return {ReadStatus::Data, 0, 0};
        if (fds[0].revents & (POLLHUP | POLLERR)) return {ReadStatus::HungUp, 0, EIO};
        if (fds[0].revents & POLLNVAL) return {ReadStatus::Failed, 0, EBADF};
        // A poll may time out early, through the cap or through rounding down to whole
        // milliseconds; then the loop goes round again.
        if (ready == 0 && Clock::now() >= deadline) return {ReadStatus::TimedOut, 0, 0};
    }
}

ReadResult TtyUsbPort::waitReadable(std::chrono::milliseconds timeout) {
    if (!enter()) return {ReadStatus::Failed, 0, EBADF};
    const ReadResult result = waitInput(Clock::now() + timeout);
    leave();
    return result;
}

// The deadline is fixed once, so retries after EAGAIN or EINTR share the caller's time-out instead
// of starting it anew.
ReadResult TtyUsbPort::read(std::uint8_t* buffer, std::size_t max, std::chrono::milliseconds timeout) {
    if (!enter()) return {ReadStatus::Failed, 0, EBADF};
    const auto deadline = Clock::now() + timeout;
    ReadResult result;
    for (;;) {
        result = waitInput(deadline);
        if (result.status != ReadStatus::Data) break;
        const ssize_t n = ::read(fd_, buffer, max);
        if (n > 0) {
            result.count = static_cast<std::size_t>(n);
            break;
        }
        // Poll has just reported input, so zero bytes count as end of file; error stays 0 here,
        // unlike the EIO case.
        if (n == 0) {
            result = {ReadStatus::HungUp, 0, 0};
            break;
        }
        if (errno == EAGAIN || errno == EINTR) continue;
        result = {errno == EIO ? ReadStatus::HungUp : ReadStatus::Failed, 0, errno};
        break;
    }
    leave();
    return result;
}

std::size_t TtyUsbPort::write(const std::uint8_t* bytes, std::size_t count, std::chrono::milliseconds timeout,
                              int& error) {
    error = 0;
    if (!enter()) {
        error = EBADF;
        return 0;
    }
    const auto deadline = Clock::now() + timeout;
    std::size_t done = 0;
    while (done < count) {
        // The write is tried before the clock is checked, so even a zero time-out makes one
        // attempt. A partial write moves done on: 100 bytes of 256 leave 156 for the next round.
        const ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            error = errno;
            break;
        }
        if (Clock::now() >= deadline) {
            error = ETIMEDOUT;
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        // An interrupted poll leaves revents at 0, so the loop just tries the write again.
        if (::poll(&p, 1, msUntil(deadline)) < 0 && errno != EINTR) {
            error = errno;
            break;
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            error = EIO;
            break;
        }
    }
    leave();
    return done;
}

void TtyUsbPort::close() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (fd_ < 0 || closing_) {
        // Another close is under way: wait for it, so that the line is
        // closed when this one returns too.
        idle_.wait(lock, [this] { return fd_ < 0; });
        return;
    }
    closing_ = true;
    // One reader takes the whole eventfd count, so with two blocked readers a single wake frees
    // only one. The wake is therefore repeated every 50 ms, and wait_for gives up the mutex
    // meanwhile so that leave() can run.
    while (users_ > 0) {
        wake();
        idle_.wait_for(lock, std::chrono::milliseconds(50));
    }
    // The claim goes with the line: while another holder keeps the tty
    // open it would outlive this close and refuse the next open (EBUSY).
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    closing_ = false;
    // A wake meant for a closed line must not end a wait of no one.
    std::uint64_t pending = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &pending, sizeof pending);
    idle_.notify_all();
}

}  // namespace pcupdater::platform
