// When a watched thread last ran: asleep it is quiet; running, runnable or
// held in an uninterruptible wait it is busy, as no peer's silence holds it.
#include "plinth/platform/display/ThreadActivity.h"

#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using plinth::platform::ThreadActivity;
using namespace std::chrono_literals;

// A thread that makes its activity and then does what is asked, until told to end.
class Watched {
public:
    // The handshake is an atomic, not a condition variable: a thread that
    // forks (the vfork case) leaves the thread sanitizer without the join's
    // order, and it then takes a condition variable's destruction after its
    // last signal for a race.
    explicit Watched(std::function<void(const std::atomic<bool>& done)> work)
        : thread_([this, work] {
              activity_ = std::make_unique<ThreadActivity>();
              made_.store(true, std::memory_order_release);
              work(done_);
          }) {
        while (!made_.load(std::memory_order_acquire)) std::this_thread::sleep_for(1ms);
    }
    ~Watched() {
        done_ = true;
        thread_.join();
    }
    ThreadActivity& activity() { return *activity_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> made_{false};
    std::unique_ptr<ThreadActivity> activity_;
    std::thread thread_;
};

// The child of a vfork, on a stack of its own and this process's memory:
// system calls alone, nothing a sanitizer follows.
__attribute__((no_sanitize("address", "thread", "undefined"))) int sleepASecond(void*) {
    const timespec second{1, 0};
    ::syscall(SYS_nanosleep, &second, nullptr);
    ::syscall(SYS_exit, 0);
    return 0;
}

void sleepUntilDone(const std::atomic<bool>& done) {
    while (!done) std::this_thread::sleep_for(20ms);
}

TEST(ThreadActivity, AThreadAsleepIsQuietOneBusyIsNot) {
    const struct {
        const char* name;
        std::function<void(const std::atomic<bool>&)> work;
        bool quiet;
    } cases[] = {
        // Asleep throughout: the span passes with no run.
        {"asleep",
         [](const std::atomic<bool>& done) {
             while (!done) std::this_thread::sleep_for(2s);
         },
         true},
        {"running",
         [](const std::atomic<bool>& done) {
             while (!done) {
             }
         },
         false},
        // Woken now and again, as by a peer's answers.
        {"woken", sleepUntilDone, false},
        // The parent of a vfork waits uninterruptibly (state D) until its
        // child ends: busy, not waiting on a peer. Made by clone itself
        // (a sanitizer's vfork may be a fork).
        {"uninterruptible",
         [](const std::atomic<bool>& done) {
             static char stack[64 * 1024];
             while (!done) {
                 const pid_t child =
                     ::clone(sleepASecond, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
                 if (child > 0) ::waitpid(child, nullptr, 0);
             }
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool quietSeen = false;
        {
            Watched watched(c.work);
            ASSERT_TRUE(watched.activity().known()) << "no /proc/thread-self/status";
            // Looked at for a while: a sleeper's last run stays in the past.
            for (const auto until = std::chrono::steady_clock::now() + 1500ms;
                 std::chrono::steady_clock::now() < until;) {
                quietSeen = quietSeen || watched.activity().quietFor(300ms);
                std::this_thread::sleep_for(50ms);
            }
        }
        EXPECT_EQ(quietSeen, c.quiet);
    }
}

}  // namespace
