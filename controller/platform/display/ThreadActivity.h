#pragma once
// When a thread (or a child process) last ran, as another thread sees it:
// its state and its counts of context switches (/proc/thread-self/status,
// opened by that thread, or /proc/PID/status of the child, read again by
// the watching one). A thread that waits on a peer that answers runs at
// every answer; one that has not run since a look has had no answer
// meanwhile. One that is runnable but not given the processor (a starved
// process), or held in an uninterruptible wait (a library read from slow
// storage), is busy, not waiting on a peer: it counts as running.
#include <sys/types.h>

#include <chrono>
#include <cstdint>

namespace plinth::platform {

class ThreadActivity {
public:
    using Clock = std::chrono::steady_clock;

    // On the thread to be watched. Where its state cannot be read, it counts
    // as having last run at ifUnknown (the caller's bound on the whole wait).
    explicit ThreadActivity(Clock::time_point ifUnknown = Clock::now());
    // A child process of this one (its one thread), from any thread.
    static ThreadActivity ofProcess(pid_t child, Clock::time_point ifUnknown = Clock::now());
    ThreadActivity(ThreadActivity&& other) noexcept;
    ~ThreadActivity();
    ThreadActivity(const ThreadActivity&) = delete;
    ThreadActivity& operator=(const ThreadActivity&) = delete;
    ThreadActivity& operator=(ThreadActivity&&) = delete;

    // Whether the thread's state can be read at all.
    bool known() const { return status_ >= 0; }
    // Looks at the thread now: the last moment it was seen running, busy or
    // having run since the look before (at first, the moment the object was
    // made); ifUnknown where its state cannot be read.
    Clock::time_point lastRan();
    // Whether it has not run for span, as lastRan tells.
    bool quietFor(Clock::duration span) { return Clock::now() >= lastRan() + span; }

private:
    ThreadActivity(int status, Clock::time_point ifUnknown);
    struct Sample {
        bool busy = false;           // running, runnable, or in an uninterruptible wait
        std::uint64_t switches = 0;  // voluntary and not
        bool read = false;
    };
    Sample sample() const;

    int status_ = -1;
    std::uint64_t lastSwitches_ = 0;
    Clock::time_point lastRan_;
};

}  // namespace plinth::platform
