#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The wake of a loop thread that pauses between its steps: any thread may
// end the pause at once, and a wake that comes before the pause has begun
// is kept for it, not lost. The loop either pauses here (waitFor) or in a
// wait of its own that it tells of every wake (setNotify) and from which it
// then takes the kept wake (take). One loop thread per object.
class LoopWake {
public:
    // Any thread: ends the pause under way, or else the next one. Wakes
    // that come before the loop takes them count as one.
    void wake();

    // Loop thread: takes the wake that came since the last one was taken.
    // Returns whether there was one.
    bool take();

    // Loop thread: pauses for at most `timeout`, over at once on a wake
    // (one kept from before included) or when `stop` holds; `stop` (the
    // exit request, say) is looked at before the pause and on each wake,
    // so whoever makes it hold wakes the loop after. Takes the wake.
    // Returns false when the time ran out, true otherwise.
    bool waitFor(std::chrono::milliseconds timeout, const std::function<bool()>& stop = {});

    // Loop thread: who else hears of each wake, for a loop that pauses in a
    // wait of its own (an event dispatcher). Called under this object's
    // lock, so once set empty it is called no more. Empty: nobody.
    void setNotify(std::function<void()> notify);

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    std::atomic<bool> pending_{false};
    std::function<void()> notify_;  // mutex_
};
