#pragma once
// The descriptors the command loop waits on, kept in one epoll set from one
// wait to the next. A poll over them all walks every descriptor's wait
// queues on each wait, however few of them have anything to say; the kept
// set only hears from the ones that do. What each wait reports is what a
// poll for POLLIN over the same descriptors reports.
#include <cstdint>
#include <vector>

namespace plinth {

class WaitSet {
public:
    static constexpr int kMaxSlots = 8;

    explicit WaitSet(int slots);  // at most kMaxSlots
    ~WaitSet();
    WaitSet(const WaitSet&) = delete;
    WaitSet& operator=(const WaitSet&) = delete;

    // What slot waits on from the next wait on; a negative descriptor waits
    // on nothing. key tells a descriptor from an earlier one that had the
    // same number (a client accepted after another was closed): a closed
    // descriptor has left the set by itself, so the new one is added again
    // only when its key or its number differs.
    void watch(int slot, int descriptor, std::uint64_t key = 0);

    // Waits up to timeoutMs (0: not at all) for a watched descriptor to be
    // readable, hung up or in error. The result as poll's: the number of
    // slots with something to report, 0 after the time-out, -1 on an error
    // (interrupted, for one); each slot's report is then in events().
    int wait(int timeoutMs);
    // The last wait's report for slot, in poll's bits (POLLIN, POLLHUP,
    // POLLERR, POLLNVAL); 0 for nothing.
    short events(int slot) const;

    // Whether the last wait went through the kept set. A descriptor epoll
    // refuses (a regular file, /dev/null) makes the waits while it is
    // watched poll over every slot instead.
    bool lastWaitUsedSet() const { return lastUsedSet_; }

private:
    struct Slot {
        int descriptor = -1;
        std::uint64_t key = 0;
        // What the set holds for the slot: registeredDescriptor < 0 for
        // nothing; refused when epoll would not take the descriptor.
        int registeredDescriptor = -1;
        std::uint64_t registeredKey = 0;
        std::uint32_t registration = 0;  // told apart in the events' data
        bool refused = false;
        short events = 0;
    };

    bool bringSetUpToDate();  // false: this wait polls
    void dropSet();
    int pollAll(int timeoutMs);

    std::vector<Slot> slots_;
    int epoll_ = -1;
    bool epollUnavailable_ = false;
    std::uint32_t registrations_ = 0;
    bool lastUsedSet_ = false;
};

}  // namespace plinth
