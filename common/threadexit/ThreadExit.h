#pragma once

#include <atomic>
#include <chrono>

// The moment a thread has really gone, after its framework's own end of it.
// Qt ends a QThread after run() has returned (it wakes the waiters of wait()
// in the QThread's own part), and a wait() that finds the thread already
// finished returns on a flag of its own: neither is a hand-off a race
// detector can see. A thread body calls begin() first; the owner calls
// awaitExit() before it destroys the object, and from then on nothing of
// the ended thread touches it. One mark per thread object.
class ThreadExit {
public:
    // In the thread, first thing of its body. The mark is set when the
    // thread exits (a thread-local destructor, which runs after the
    // framework's end of the thread).
    void begin();
    // In the owner, once the thread was asked to end and waited for: waits
    // until the thread has exited. A thread that never began returns at
    // once; the bound only keeps a thread that never exits from holding the
    // destruction up for good.
    void awaitExit(std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) const;

private:
    std::atomic<bool> began_{false};
    std::atomic<bool> ended_{false};
};
