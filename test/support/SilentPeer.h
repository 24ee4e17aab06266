#pragma once
// A peer that takes every connection and never says a word: a local
// socket at a path of the test's own whose listener accepts each client,
// keeps its connection open and reads nothing, as a hung compositor or bus
// does. Everything ends with the object.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class SilentPeer {
public:
    explicit SilentPeer(const std::string& path);
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    // Whether it listens; why() says why not.
    bool listening() const { return listener_ >= 0; }
    const std::string& why() const { return why_; }
    // How many connections it has taken so far.
    std::size_t taken() const;

private:
    void accept();

    int listener_ = -1;
    int stop_ = -1;  // an eventfd, readable once the peer ends
    std::string why_;
    mutable std::mutex mutex_;
    std::vector<int> connections_;  // guarded by mutex_
    std::thread acceptor_;
};

}  // namespace testsupport
