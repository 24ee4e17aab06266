#pragma once
// A display over a slow network, in front of a private X server: listens on
// 127.0.0.1 (or another address given), port 6000+N of the server's own (reserved) number N, and
// passes each connection on to the server's local socket, holding every
// chunk the client sends for a delay first. The server's answers go back
// at once. Clients reach it as the display "127.0.0.1:N". It may also go
// silent for good partway (goSilent), as a server that answers a while and
// then stops does: from then on it passes nothing either way, and keeps
// every connection open.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RequestScan;

class DelayingXFront {
public:
    // host: the address it listens on, in figures (an IPv6 one with its
    // zone where it needs one: "fe80::1%lo"); the display is then named
    // "[fe80::1%lo]:N".
    DelayingXFront(int display, std::chrono::milliseconds delay, const std::string& host = "127.0.0.1");

    // When the front goes silent: once it has passed this many bytes of
    // the server's answers (over all its connections; 0: never), or at the
    // first CreateWindow request a client sends (that request not passed
    // on). Set before any client connects.
    struct Silence {
        std::size_t afterAnswerBytes = 0;
        bool atCreateWindow = false;
    };
    void goSilent(Silence when) { silence_ = when; }
    // The moment it went silent; none before.
    std::optional<std::chrono::steady_clock::time_point> silentSince() const;
    // Closes every connection and waits for its threads, each of which
    // ends within one delay of the stop.
    ~DelayingXFront();
    DelayingXFront(const DelayingXFront&) = delete;
    DelayingXFront& operator=(const DelayingXFront&) = delete;

    // "127.0.0.1:N"; empty when it could not listen (why() says why).
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }

private:
    void accept();
    void pump(int from, int to, bool delayed);
    // Whether the front is silent once data of n bytes is to pass (and
    // makes it so where data brings it to silence).
    bool silentAt(const char* data, std::size_t n, bool fromClient, RequestScan& scan);

    const int display_;
    const std::chrono::milliseconds delay_;
    int listener_ = -1;
    int stop_ = -1;  // an eventfd, readable once the front ends
    Silence silence_;
    std::atomic<bool> silent_{false};
    std::atomic<std::size_t> answered_{0};
    mutable std::mutex silenceMutex_;
    std::optional<std::chrono::steady_clock::time_point> silentSince_;  // guarded by silenceMutex_
    std::string name_;
    std::string why_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> pumps_;  // guarded by mutex_, as is sockets_
    std::vector<int> sockets_;
};

}  // namespace testsupport
