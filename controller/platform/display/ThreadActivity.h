#pragma once
// Whether the thread that made this object has run since the last look,
// as another thread sees it: its state and its counts of context switches
// (/proc/thread-self/status, opened by that thread and read again by the
// other one). A thread that waits on a peer that answers runs at every
// answer; one that has not run since a look has had no answer meanwhile.
#include <cstdint>

namespace plinth::platform {

class ThreadActivity {
public:
    ThreadActivity();  // on the thread to be watched
    ~ThreadActivity();
    ThreadActivity(const ThreadActivity&) = delete;
    ThreadActivity& operator=(const ThreadActivity&) = delete;

    // Whether the thread's state can be read at all.
    bool known() const { return status_ >= 0; }
    // True where the thread runs now, or has run since the last call (or
    // since the object was made); false where it has slept throughout, or
    // its state cannot be read.
    bool ranSinceLastLook();

private:
    struct Sample {
        bool running = false;
        std::uint64_t switches = 0;  // voluntary and not
        bool read = false;
    };
    Sample sample() const;

    int status_ = -1;
    std::uint64_t lastSwitches_ = 0;
};

}  // namespace plinth::platform
