/*
 * Relays X connections from a TCP port to the X server's local socket. The constructor opens the
 * listener and starts the acceptor thread, which connects to the server for each client and starts
 * two pump threads, one for each direction. The pumps share one silence state, so the chunk that
 * brings silence on one connection brings it on all. The threads wait in stopped(), which watches
 * the eventfd stop_; the destructor writes to it once and nothing reads it, so it stays readable
 * for every thread.
 */
#include "DelayingXFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {
namespace {

// Whether the stop came within ms (-1: waits for fd or the stop); fd ready
// (when given) ends the wait early.
bool stopped(int stop, int fd, int ms) {
    pollfd fds[2] = {{stop, POLLIN, 0}, {fd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, fd >= 0 ? 2 : 1, ms);
        if (ready < 0 && errno == EINTR) continue;
        // A timeout leaves revents at 0 and gives false. A failed poll counts as a stop, so that a
        // loop around this call ends instead of spinning.
        return ready < 0 || (fds[0].revents & POLLIN);
    }
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would by
        // default end the whole test. send may take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The requests of a client's stream, read as they pass: its setup first
// (12 bytes, then its authorization's name and data, each padded to 4),
// then requests of a length (in 4 bytes) at bytes 2-3, or, where that is
// 0, in the 4 bytes after (BIG-REQUESTS).
struct RequestScan {
    // Between calls this holds less than one header: under 12 bytes before the setup is read,
    // under 8 after it. Bodies are dropped through skip.
    std::string pending;
    bool setUp = false;
    bool bigEndian = false;
    std::size_t skip = 0;  // of a request that has begun, the bytes still to come

    // Takes the most significant byte first, whichever order the client uses: the little-endian
    // bytes 8, 0 are read as 0, then 8, and give 8. The caller makes sure that at + size bytes are
    // pending.
    unsigned number(std::size_t at, int size) const {
        unsigned value = 0;
        for (int i = 0; i < size; ++i) {
            const unsigned byte = static_cast<unsigned char>(pending[at + (bigEndian ? i : size - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // Whether a CreateWindow request begins in data.
    bool createsWindow(const char* data, std::size_t n) {
        bool found = false;
        pending.append(data, n);
        for (;;) {
            // A request may span many chunks: of one of 32 bytes with 20 pending, 20 are erased
            // here and 12 stay in skip for the next call.
            const std::size_t skipped = std::min(skip, pending.size());
            pending.erase(0, skipped);
            skip -= skipped;
            if (skip > 0) return found;
            if (!setUp) {
                if (pending.size() < 12) return found;
                // The first byte of the setup names the client's byte order, and must be read
                // before any number is.
                bigEndian = pending[0] == 'B';
                const std::size_t name = number(6, 2);
                const std::size_t key = number(8, 2);
                // Adding 3 and clearing the low two bits rounds up to a multiple of 4: a name of
                // 18 bytes and data of 16 give 12 + 20 + 16 = 48.
                skip = 12 + ((name + 3) & ~std::size_t{3}) + ((key + 3) & ~std::size_t{3});
                setUp = true;
                continue;
            }
            if (pending.size() < 4) return found;
            std::size_t length = number(2, 2);
            if (length == 0) {
                if (pending.size() < 8) return found;
                length = number(4, 4);
            }
            if (static_cast<unsigned char>(pending[0]) == 1) found = true;  // CreateWindow
            // Lengths count units of 4 bytes, header included, so 8 skips 32 bytes. The minimum of
            // 4 keeps the loop moving where the long form gives 0 as well.
            skip = std::max<std::size_t>(length * 4, 4);
        }
    }
};

bool DelayingXFront::silentAt(const char* data, std::size_t n, bool fromClient, RequestScan& scan) {
    if (silent_) return true;
    bool now = false;
    // The scan follows one stream from its first byte and must see each chunk in order; a missed
    // one would make it take body bytes for a header.
    if (fromClient && silence_.atCreateWindow && scan.createsWindow(data, n)) now = true;
    // fetch_add returns the total before this chunk. With a limit of 1000 and 900 counted, a chunk
    // of 200 makes 1100 and is held back whole; a total of exactly 1000 still passes.
    if (!fromClient && silence_.afterAnswerBytes > 0 && answered_.fetch_add(n) + n > silence_.afterAnswerBytes)
        now = true;
    // Pumps may get here together; exchange lets just one of them record the time.
    if (now && !silent_.exchange(true)) {
        std::lock_guard<std::mutex> lock(silenceMutex_);
        silentSince_ = std::chrono::steady_clock::now();
    }
    return silent_;
}

DelayingXFront::DelayingXFront(int display, std::chrono::milliseconds delay, const std::string& host)
    : display_(display), delay_(delay) {
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(6000 + display);
    if (const int error = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0) {
        why_ = ">" + host + "< is no address: " + ::gai_strerror(error);
        return;
    }
    // Read now, as found is freed before the name is built.
    const bool v6 = found->ai_family == AF_INET6;
    listener_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    const bool listening = stop_ >= 0 && listener_ >= 0 &&
                           ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
                           ::bind(listener_, found->ai_addr, found->ai_addrlen) == 0 && ::listen(listener_, 16) == 0;
    ::freeaddrinfo(found);
    if (!listening) {
        why_ = "no listening socket on port " + port + ": " + std::strerror(errno);
        return;
    }
    name_ = (v6 ? "[" + host + "]" : host) + ":" + std::to_string(display);
    // Started last, when the descriptors it uses are in place. The early returns above leave name_
    // empty and no thread to join.
    acceptor_ = std::thread([this] { accept(); });
}

std::optional<std::chrono::steady_clock::time_point> DelayingXFront::silentSince() const {
    std::lock_guard<std::mutex> lock(silenceMutex_);
    return silentSince_;
}

DelayingXFront::~DelayingXFront() {
    if (stop_ >= 0) {
        const std::uint64_t one = 1;
        static_cast<void>(::write(stop_, &one, sizeof one));
    }
    if (acceptor_.joinable()) acceptor_.join();
    // No new pump after the acceptor's end.
    for (std::thread& pump : pumps_) pump.join();
    // Closed only after the joins: a number closed earlier could be given to another file while a
    // pump still used it.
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
        // Both sockets are already listed for the destructor to close; the shutdown lets the
        // client see at once that the server was not reached.
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::shutdown(client, SHUT_RDWR);
            continue;
        }
        // The flag marks the client's direction: this pump delays and scans requests, the other
        // counts the bytes of the answers.
        pumps_.emplace_back([this, client, server] { pump(client, server, true); });
        pumps_.emplace_back([this, client, server] { pump(server, client, false); });
    }
}

// Passes what from sends on to to until either end goes or the front stops;
// then the connection's other direction ends as well.
void DelayingXFront::pump(int from, int to, bool delayed) {
    char buffer[65536];
    RequestScan scan;
    while (!stopped(stop_, from, -1)) {
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the stream, which also comes once the other pump has shut both sockets
        // down.
        if (n <= 0) break;
        // With no descriptor given, this is a sleep that the stop can cut short. What the client
        // sends meanwhile gathers in the socket and is read as one chunk, so the delay falls on
        // each read, not on each write of the client.
        if (delayed && stopped(stop_, -1, static_cast<int>(delay_.count()))) break;
        // Silent: the connection stays as it is until the front ends.
        if (silentAt(buffer, static_cast<std::size_t>(n), delayed, scan)) {
            // The chunk just read is dropped. A pump still waiting for data gets here only with
            // its next chunk.
            stopped(stop_, -1, -1);
            break;
        }
        if (!writeAll(to, buffer, static_cast<std::size_t>(n))) break;
    }
    ::shutdown(from, SHUT_RDWR);
    ::shutdown(to, SHUT_RDWR);
}

}  // namespace testsupport
