#pragma once
// A display over a slow network, in front of a private X server: listens on
// 127.0.0.1, port 6000+N of the server's own (reserved) number N, and
// passes each connection on to the server's local socket, holding every
// chunk the client sends for a delay first. The server's answers go back
// at once. Clients reach it as the display "127.0.0.1:N".
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class DelayingXFront {
public:
    DelayingXFront(int display, std::chrono::milliseconds delay);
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

    const int display_;
    const std::chrono::milliseconds delay_;
    int listener_ = -1;
    int stop_ = -1;  // an eventfd, readable once the front ends
    std::string name_;
    std::string why_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> pumps_;  // guarded by mutex_, as is sockets_
    std::vector<int> sockets_;
};

}  // namespace testsupport
