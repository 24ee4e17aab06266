#pragma once
// What /proc tells of a process, read in one place: its stat line, the
// numbers of its status text, its command line and environment, the
// processes below it. And a process as the same process: a number is given
// to another process once its own has been reaped, so a process is its
// number and its start time, and one to be signalled later is held through
// a pidfd opened when it was looked at.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plinth::platform {

// The fields of /proc/PID/stat that a caller here needs. state is 0 where
// the process is gone (or the line could not be read).
struct ProcessStat {
    char state = 0;  // R, S, D, T, Z (a zombie), X ...
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
    int terminal = 0;  // the controlling terminal's device number, 0 for none
    unsigned long flags = 0;
    unsigned long long userTicks = 0;
    unsigned long long systemTicks = 0;
    unsigned long long started = 0;  // clock ticks after boot
    // Gone, a zombie or dead: it runs no more, whether reaped or not.
    bool ended() const { return state == 0 || state == 'Z' || state == 'X'; }
};
// The line's fields; the name between the first "(" and the last ")" may
// hold blanks and brackets of its own.
ProcessStat parseStat(std::string_view line);
ProcessStat statOf(pid_t pid);

// The whole of /proc/PID/FILE ("status", "cmdline", ...); empty where it
// cannot be read.
std::string procFile(pid_t pid, const char* file);
// The number after "name" at the start of a line of a status text
// ("voluntary_ctxt_switches:", "SigPnd:" in base 16); 0 where there is none.
std::uint64_t statusNumber(std::string_view status, std::string_view name, int base = 10);
// The command line, its words joined by blanks (the command name where it
// has none, as a kernel thread or a zombie).
std::string commandLineOf(pid_t pid);
// Whether the environment of the process holds the entry NAME=VALUE.
bool environmentHolds(pid_t pid, std::string_view entry);

// Every process of the machine (as this process's /proc shows them).
std::vector<pid_t> allProcesses();
// The children of every thread of the process.
std::vector<pid_t> childrenOf(pid_t pid);
// Its children, theirs, and so on.
std::vector<pid_t> descendantsOf(pid_t pid);

// A process as its number and its start time.
struct ProcessIdentity {
    pid_t pid = 0;
    unsigned long long started = 0;
    // Whether pid is still that process, and it has not ended.
    bool runs() const;
};
// The process that has the number now; pid 0 where none runs there.
ProcessIdentity identify(pid_t pid);

// A process held through a pidfd opened when it was looked at: a signal
// sent through it reaches that process or none, never one that was given
// its number since. Where the kernel has no pidfds the start time seen at
// the look is checked before each signal instead (which leaves the instant
// between the check and the kill).
class ProcessHold {
public:
    // Opens the hold, then reads the identity, so that what is read of the
    // process afterwards (its environment, say) is the held one's as long as
    // alive() holds after the reading. Invalid where none runs as pid.
    explicit ProcessHold(pid_t pid);
    ~ProcessHold();
    ProcessHold(ProcessHold&& other) noexcept;
    ProcessHold(const ProcessHold&) = delete;
    ProcessHold& operator=(const ProcessHold&) = delete;
    ProcessHold& operator=(ProcessHold&&) = delete;

    bool valid() const { return identity_.pid > 0; }
    const ProcessIdentity& identity() const { return identity_; }
    // The pidfd, -1 where the kernel has none (readable once it has ended).
    int fd() const { return fd_; }
    // Whether the held process is still there (running, or a zombie yet to
    // be reaped: its number is not free for another meanwhile).
    bool alive() const;
    // Whether it still runs: alive, and no zombie.
    bool runs() const;
    // Sends the signal to the held process; false, with errno, where it
    // has gone (ESRCH) or may not be signalled.
    bool signal(int signal) const;

private:
    int fd_ = -1;
    ProcessIdentity identity_;
};

}  // namespace plinth::platform
