#include "LoopWake.h"

#include <utility>

void LoopWake::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = true;
    woken_.notify_all();
    if (notify_) notify_();
}

bool LoopWake::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool was = pending_;
    pending_ = false;
    return was;
}

bool LoopWake::waitFor(std::chrono::milliseconds timeout, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto over = [&] { return pending_ || (stop && stop()); };
    // wait_for looks at the condition first: a wake kept from before ends
    // the pause without waiting.
    const bool ended = timeout.count() > 0 ? woken_.wait_for(lock, timeout, over) : over();
    pending_ = false;
    return ended;
}

void LoopWake::setNotify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}
