#include "plinth/platform/wait/WaitSet.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace plinth {
namespace {

// The events' bits are handed on as poll's: Linux gives both the same values.
static_assert(EPOLLIN == POLLIN && EPOLLERR == POLLERR && EPOLLHUP == POLLHUP, "epoll and poll bits differ");
constexpr std::uint32_t kReported = EPOLLIN | EPOLLERR | EPOLLHUP;

}  // namespace

WaitSet::WaitSet(int slots) : slots_(static_cast<std::size_t>(std::clamp(slots, 0, kMaxSlots))) {}

WaitSet::~WaitSet() { dropSet(); }

void WaitSet::watch(int slot, int descriptor, std::uint64_t key) {
    Slot& s = slots_.at(static_cast<std::size_t>(slot));
    s.descriptor = descriptor < 0 ? -1 : descriptor;
    s.key = descriptor < 0 ? 0 : key;
}

short WaitSet::events(int slot) const { return slots_.at(static_cast<std::size_t>(slot)).events; }

int WaitSet::wait(int timeoutMs) {
    for (Slot& s : slots_) s.events = 0;
    lastUsedSet_ = !slots_.empty() && bringSetUpToDate();
    if (!lastUsedSet_) return pollAll(timeoutMs);

    epoll_event ready[kMaxSlots];
    const int n = ::epoll_wait(epoll_, ready, static_cast<int>(slots_.size()), timeoutMs);
    if (n <= 0) return n;
    int reported = 0;
    bool stale = false;
    for (int i = 0; i < n; ++i) {
        const std::size_t slot = static_cast<std::size_t>(ready[i].data.u64 & 0xFFFFFFFFu);
        const auto registration = static_cast<std::uint32_t>(ready[i].data.u64 >> 32);
        if (slot >= slots_.size() || slots_[slot].registeredDescriptor < 0 || slots_[slot].refused ||
            slots_[slot].registration != registration) {
            stale = true;
            continue;
        }
        const auto bits = static_cast<short>(ready[i].events & kReported);
        if (bits != 0 && slots_[slot].events == 0) ++reported;
        slots_[slot].events = static_cast<short>(slots_[slot].events | bits);
    }
    if (stale) {
        // A descriptor closed here while a copy of it lives on elsewhere (a
        // child process's) stays in the set, and its number, now another
        // descriptor's or nobody's, cannot take it out. Only a new set is rid
        // of it. The report comes from a poll: what is readable now.
        dropSet();
        for (Slot& s : slots_) s.events = 0;
        lastUsedSet_ = false;
        return pollAll(0);
    }
    return reported;
}

bool WaitSet::bringSetUpToDate() {
    if (epollUnavailable_) return false;
    if (epoll_ < 0) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) {
            epollUnavailable_ = true;
            return false;
        }
    }
    // Every slot that changed gives up its old descriptor before any takes
    // its new one: the number one slot leaves may be another's new client.
    for (Slot& s : slots_) {
        if (s.registeredDescriptor < 0 || (s.registeredDescriptor == s.descriptor && s.registeredKey == s.key))
            continue;
        // ENOENT or EBADF when the old descriptor was closed: it has left
        // the set by itself.
        if (!s.refused) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, s.registeredDescriptor, nullptr);
        s.registeredDescriptor = -1;
        s.refused = false;
    }
    bool allInSet = true;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.descriptor >= 0 && s.registeredDescriptor < 0) {
            s.registration = ++registrations_;
            epoll_event e{};
            e.events = EPOLLIN;  // level-triggered, as poll
            e.data.u64 = (static_cast<std::uint64_t>(s.registration) << 32) | i;
            s.registeredDescriptor = s.descriptor;
            s.registeredKey = s.key;
            s.refused = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, s.descriptor, &e) != 0;
        }
        if (s.refused) allInSet = false;
    }
    return allInSet;
}

void WaitSet::dropSet() {
    if (epoll_ >= 0) ::close(epoll_);
    epoll_ = -1;
    for (Slot& s : slots_) {
        s.registeredDescriptor = -1;
        s.refused = false;
    }
}

int WaitSet::pollAll(int timeoutMs) {
    pollfd fds[kMaxSlots] = {};
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        fds[i].fd = slots_[i].descriptor;
        fds[i].events = POLLIN;
    }
    const int n = ::poll(fds, static_cast<nfds_t>(slots_.size()), timeoutMs);
    if (n <= 0) return n;
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].events = fds[i].revents;
    return n;
}

}  // namespace plinth
