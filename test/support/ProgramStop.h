#pragma once
// The one way the tests stop a program they started, and wait for a child's
// end: nothing here waits for ever. A program that has not ended a short
// while after its signal gets the signal again, and in the end SIGKILL:
// Xvfb, for one, handles SIGTERM by setting a flag that it checks just
// before it sleeps, so a SIGTERM that lands between the check and the sleep
// is slept through until its next timer (its screen saver's, ten minutes
// on), while a second one ends it at once. A stop that needed more than its
// first signal says so in one line on standard error.
#include <sys/types.h>

#include <string>

namespace testsupport {

// How long a stopped program has after each of its two signals.
constexpr int kStopGraceMs = 2000;
// How long a program sent SIGKILL may take to be reaped (one in an
// uninterruptible sleep, say) before the stop gives up on it.
constexpr int kKilledReapMs = 20000;

struct StopOptions {
    // Signal the process group that the child leads, not the child alone
    // (a supervisor script and what it started), and wait until every
    // process of the group has ended, not the child alone: the bound and
    // the SIGKILL at its end hold for them all. A child that leads no group
    // of its own is stopped alone, which a line says.
    bool group = false;
    // The child was stopped (SIGSTOP): it takes any signal but SIGKILL only
    // once it runs again, so SIGCONT follows the first one.
    bool resume = false;
    int graceMs = kStopGraceMs;
};

// What /proc tells of a process: its state letter (T when stopped, Z a
// zombie), its parent, its process group and its session; state 0 when it
// is gone.
struct ProcessState {
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
};
ProcessState stateOf(pid_t pid);

// Waits up to timeoutMs for the child pid to end, and reaps it: true with
// its wait status in status, or false while it still runs. A pid that is no
// child of this process (ECHILD) counts as ended, with status -1.
bool waitForEnd(pid_t pid, int timeoutMs, int& status);

// Sends the signal to the child named name (for the line) and waits for its
// end; after graceMs the signal once more, after graceMs again SIGKILL
// (which is sent at once where it was the signal). The child's wait status,
// or -1 when it was not reaped kKilledReapMs after SIGKILL either (it is
// left as it is), or when pid names no process (0 or below: nothing is
// sent). The line names "NAME's group" where the child had ended and
// another process of its group had not.
int stopProgram(pid_t pid, int signal, const std::string& name, const StopOptions& options = {});

}  // namespace testsupport
