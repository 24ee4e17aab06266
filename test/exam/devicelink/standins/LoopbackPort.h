#pragma once
// A loopback port that is held for the whole test, whether or not anything
// listens on it, so that a peer can be absent and appear later on the same
// port without another process taking it in between.
#include <cstdint>

namespace standin {

class LoopbackPort {
public:
    LoopbackPort();  // reserves a free port, nothing listens yet
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    std::uint16_t port() const { return port_; }
    // Opens a listening socket on the port (non-blocking); returns its fd.
    int listen();
    // Closes the listening socket: connects are refused again.
    void stopListening();
    int listenFd() const { return listenFd_; }

private:
    int reserveFd_ = -1;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
};

// Sets TCP_NODELAY and O_NONBLOCK on a connected socket.
void prepareClientSocket(int fd);

}  // namespace standin
