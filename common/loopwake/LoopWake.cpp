#include "loopwake/LoopWake.h"

#include <utility>

void LoopWake::wake() {
    // Set before the lock is taken: a pause that looked at the flag under
    // the lock and found none is waiting by the time the lock is ours, and
    // hears the notification.
    pending_.store(true);
    std::lock_guard<std::mutex> lock(mutex_);
    woken_.notify_all();
    if (notify_) notify_();
}

bool LoopWake::take() {
    // Without the lock, so that the loop never waits for a waker that is
    // telling a dispatcher (a system call) under it.
    return pending_.exchange(false);
}

bool LoopWake::waitFor(std::chrono::milliseconds timeout, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto over = [&] { return pending_.load() || (stop && stop()); };
    // wait_for looks at the condition first: a wake kept from before ends
    // the pause without waiting.
    const bool ended = timeout.count() > 0 ? woken_.wait_for(lock, timeout, over) : over();
    // A wake that comes as the pause ends is this pause's.
    return pending_.exchange(false) || ended;
}

void LoopWake::setNotify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}
