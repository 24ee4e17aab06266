/*
 * A thread-local object's destructor raises a flag at thread exit, and the owner polls for that
 * flag, yielding between looks, until it is set or the bound runs out.
 */
#include "threadexit/ThreadExit.h"

#include <thread>

namespace {

struct EndOfThread {
    std::atomic<bool>* ended = nullptr;
    ~EndOfThread() {
        if (ended) ended->store(true, std::memory_order_release);
    }
};

}  // namespace

void ThreadExit::begin() {
    static thread_local EndOfThread endOfThread;
    // Cleared before began_ is released, so an owner that sees began_ set also sees this reset.
    ended_.store(false, std::memory_order_relaxed);
    endOfThread.ended = &ended_;
    began_.store(true, std::memory_order_release);
}

void ThreadExit::awaitExit(std::chrono::milliseconds bound) const {
    if (!began_.load(std::memory_order_acquire)) return;
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!ended_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}
