#pragma once
// Two pseudo-terminals joined like the two ends of a cable: what is written
// to one slave arrives at the other, both ways, relayed by a thread of its
// own. The PC tool opens one end, PLINTH the other (as its COM3).
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "PseudoTerminalEnd.h"

namespace testsupport {

class LinkedPseudoTerminals {
public:
    LinkedPseudoTerminals();  // check ok(); the relay runs from here on
    ~LinkedPseudoTerminals();
    LinkedPseudoTerminals(const LinkedPseudoTerminals&) = delete;
    LinkedPseudoTerminals& operator=(const LinkedPseudoTerminals&) = delete;

    bool ok() const { return ok_; }
    const std::string& firstPath() const { return first_.path(); }
    const std::string& secondPath() const { return second_.path(); }
    // Bytes relayed so far in each direction, counted as the relay takes
    // them, before the other end can read them.
    std::uint64_t firstToSecond() const { return firstToSecond_.load(); }
    std::uint64_t secondToFirst() const { return secondToFirst_.load(); }

private:
    void relay();

    PseudoTerminalEnd first_;
    PseudoTerminalEnd second_;
    int stopFd_ = -1;
    bool ok_ = false;
    std::atomic<std::uint64_t> firstToSecond_{0};
    std::atomic<std::uint64_t> secondToFirst_{0};
    std::thread thread_;
};

}  // namespace testsupport
