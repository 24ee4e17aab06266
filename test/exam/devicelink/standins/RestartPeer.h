#pragma once
// A stand-in for the outside peer that restarts the controller: records the
// bytes of every connection it accepts. It may start late (not listening
// at first) and may close each connection as soon as it has read from it.
#include "LoopbackPort.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

class RestartPeer {
public:
    explicit RestartPeer(bool listening = true, bool closeAfterRead = false);
    ~RestartPeer();
    RestartPeer(const RestartPeer&) = delete;
    RestartPeer& operator=(const RestartPeer&) = delete;

    std::uint16_t port() const { return port_.port(); }
    void listen();

    // The bytes received on each connection so far, in order of accept.
    std::vector<std::vector<std::uint8_t>> connections() const;
    // Waits until `count` connections have delivered at least `bytes` bytes.
    bool waitForRequests(std::size_t count, std::size_t bytes, int timeoutMs) const;

private:
    void run();

    LoopbackPort port_;
    bool closeAfterRead_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    bool wantListening_;
    bool listening_ = false;
    std::vector<std::vector<std::uint8_t>> received_;
    std::thread thread_;
};

}  // namespace standin
