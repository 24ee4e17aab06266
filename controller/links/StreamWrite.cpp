#include "plinth/links/StreamWrite.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace plinth {
namespace {
std::atomic<int> completionTimeoutMs{2000};

long writeOnce(int fd, const std::uint8_t* bytes, std::size_t count, StreamKind kind) {
    if (kind == StreamKind::Socket) return ::send(fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    return ::write(fd, bytes, count);
}
}  // namespace

void setWriteCompletionTimeoutMs(int ms) { completionTimeoutMs = ms; }
int writeCompletionTimeoutMs() { return completionTimeoutMs; }

long writeWhole(int fd, const std::uint8_t* bytes, std::size_t count, StreamKind kind) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(completionTimeoutMs.load());
    std::size_t done = 0;
    while (done < count) {
        const long n = writeOnce(fd, bytes + done, count - done, kind);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const bool mustWait = n == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        if (!mustWait) return done == 0 ? -1 : static_cast<long>(done);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    }
    return static_cast<long>(done);
}

}  // namespace plinth
