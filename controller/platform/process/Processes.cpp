/*
 * Takes what the kernel shows under /proc as text, reads it whole and picks it apart in memory. A
 * file that cannot be read comes back as empty text, which the parsers turn into a zero state, a 0
 * or an empty list, so a process that vanishes midway needs no error path of its own. On top of
 * this, a process is told from a later one with the same number by its start time, and ProcessHold
 * adds a pidfd to that where the kernel grants one.
 */
#include "plinth/platform/process/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace plinth::platform {
namespace {

std::string procPath(pid_t pid, const char* file) { return "/proc/" + std::to_string(pid) + "/" + file; }

std::string readWhole(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char chunk[4096];
    // Files in /proc do not tell their length beforehand, so it reads until read brings nothing
    // more. An error midway ends the loop too and leaves what was read so far.
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(fd);
    return text;
}

// The next blank-separated field of text from at on, as a number.
unsigned long long nextNumber(std::string_view text, std::size_t& at, bool& ok) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t begin = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\n') ++at;
    // Nothing is left on the line. ok is only ever cleared here, so a caller can read many fields
    // and check once.
    if (begin == at) {
        ok = false;
        return 0;
    }
    const std::string field(text.substr(begin, at - begin));
    // Read as signed because some fields can be negative: "-1" wraps to the largest unsigned
    // value, and the cast to a signed type in parseStat brings -1 back.
    return static_cast<unsigned long long>(std::strtoll(field.c_str(), nullptr, 10));
}

std::vector<pid_t> numbersIn(const std::string& text) {
    std::vector<pid_t> found;
    const char* at = text.c_str();
    for (;;) {
        char* end = nullptr;
        const long n = std::strtol(at, &end, 10);
        // strtol skips blanks by itself and leaves end at the start when no number follows: "12 34
        // " gives 12 and 34, then stops at the last blank.
        if (end == at) break;
        found.push_back(static_cast<pid_t>(n));
        at = end;
    }
    return found;
}

}  // namespace

ProcessStat parseStat(std::string_view line) {
    ProcessStat s;
    // Searched from the end because the name may hold a ")" itself. In "7 (a) b) S 1 7" the last
    // one is at 7, so the state is read at 9 and the numbers start after it.
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos || close + 2 >= line.size()) return s;
    std::size_t at = close + 2;
    const char state = line[at++];
    bool ok = true;
    // Fields 4 to 22: ppid, pgrp, session, tty_nr, tpgid, flags, minflt,
    // cminflt, majflt, cmajflt, utime, stime, cutime, cstime, priority,
    // nice, num_threads, itrealvalue, starttime.
    unsigned long long field[19] = {};
    // Field N of the line lands in field[N - 4]: utime, the 14th, in field[10], starttime, the
    // 22nd, in field[18].
    for (unsigned long long& f : field) f = nextNumber(line, at, ok);
    // s is filled only once all the numbers were there, so a line cut short leaves state 0 and
    // counts as ended.
    if (!ok) return s;
    s.state = state;
    s.parent = static_cast<pid_t>(field[0]);
    s.group = static_cast<pid_t>(field[1]);
    s.session = static_cast<pid_t>(field[2]);
    s.terminal = static_cast<int>(field[3]);
    s.flags = static_cast<unsigned long>(field[5]);
    s.userTicks = field[10];
    s.systemTicks = field[11];
    s.started = field[18];
    return s;
}

ProcessStat statOf(pid_t pid) { return pid > 0 ? parseStat(readWhole(procPath(pid, "stat"))) : ProcessStat{}; }

std::string procFile(pid_t pid, const char* file) { return readWhole(procPath(pid, file)); }

std::uint64_t statusNumber(std::string_view status, std::string_view name, int base) {
    for (std::size_t at = 0; at < status.size();) {
        const std::size_t end = status.find('\n', at);
        const std::string_view line = status.substr(at, end == std::string_view::npos ? end : end - at);
        // Only the start of the line is compared, so name should include its colon, or a longer
        // name with the same beginning could match. "SigPnd:" with 0100 after it gives 256 in base
        // 16.
        if (line.substr(0, name.size()) == name)
            return std::strtoull(std::string(line.substr(name.size())).c_str(), nullptr, base);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return 0;
}

std::string commandLineOf(pid_t pid) {
    // The words end in zero bytes. Those at the end go first, or they would turn into trailing
    // blanks: "ls", 0, "-l", 0 becomes "ls -l".
    std::string command = procFile(pid, "cmdline");
    while (!command.empty() && command.back() == '\0') command.pop_back();
    for (char& c : command)
        if (c == '\0') c = ' ';
    if (command.empty()) command = procFile(pid, "comm");
    while (!command.empty() && command.back() == '\n') command.pop_back();
    return command;
}

bool environmentHolds(pid_t pid, std::string_view entry) {
    const std::string environment = procFile(pid, "environ");
    for (std::size_t at = 0; at < environment.size();) {
        std::size_t end = environment.find('\0', at);
        if (end == std::string::npos) end = environment.size();
        // The whole entry must be equal: "A=1" matches neither "A=12" nor "BA=1".
        if (std::string_view(environment).substr(at, end - at) == entry) return true;
        at = end + 1;
    }
    return false;
}

// Directories named by a number are the processes. The list is a snapshot: one of them may have
// ended before the caller looks at it.
std::vector<pid_t> allProcesses() {
    std::vector<pid_t> all;
    DIR* proc = ::opendir("/proc");
    if (!proc) return all;
    while (const dirent* entry = ::readdir(proc))
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
            all.push_back(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)));
    ::closedir(proc);
    return all;
}

std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    const std::string tasks = procPath(pid, "task");
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return children;
    while (const dirent* task = ::readdir(dir)) {
        if (task->d_name[0] == '.') continue;
        // The kernel lists children under the thread that created them, hence the walk over all
        // threads. A thread that has ended meanwhile adds none.
        for (const pid_t child : numbersIn(readWhole(tasks + "/" + task->d_name + "/children")))
            children.push_back(child);
    }
    ::closedir(dir);
    return children;
}

// Walks with a stack instead of recursion. pid itself is not in the result, and a parent comes
// before its own children: if 10 has 11 and 12, and 12 has 13, the result is 11, 12, 13.
std::vector<pid_t> descendantsOf(pid_t pid) {
    std::vector<pid_t> found;
    std::vector<pid_t> parents = {pid};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const pid_t child : childrenOf(parent)) {
            found.push_back(child);
            parents.push_back(child);
        }
    }
    return found;
}

bool ProcessIdentity::runs() const {
    if (pid <= 0) return false;
    const ProcessStat now = statOf(pid);
    // An equal number alone is not enough: with another start time it belongs to a later process.
    return !now.ended() && now.started == started;
}

ProcessIdentity identify(pid_t pid) {
    const ProcessStat s = statOf(pid);
    if (s.ended()) return {};
    return {pid, s.started};
}

// Through syscall: the C library's pidfd header declares its functions
// without C linkage for C++, and older ones have none.
ProcessHold::ProcessHold(pid_t pid) {
    if (pid <= 0) return;
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd_ < 0 && errno == ESRCH) return;  // none runs as pid
    // With any other error fd_ stays negative and the start time has to do. A process that has
    // already ended, even an unreaped zombie, gives an empty identity and so an invalid hold.
    identity_ = identify(pid);
    // The number may have passed to another process between opening the pidfd and reading the
    // identity. The pidfd still refers to the first one, so a failed check here discards an
    // identity that may be the other's.
    if (identity_.pid > 0 && !alive()) identity_ = {};
}

ProcessHold::~ProcessHold() {
    if (fd_ >= 0) ::close(fd_);
}

ProcessHold::ProcessHold(ProcessHold&& other) noexcept : fd_(other.fd_), identity_(other.identity_) {
    // Otherwise both destructors would close the same descriptor. The emptied source is invalid,
    // and its signal() fails with ESRCH.
    other.fd_ = -1;
    other.identity_ = {};
}

bool ProcessHold::alive() const {
    if (identity_.pid <= 0) return false;
    // Signal 0 delivers nothing and only checks that the process could be signalled.
    if (fd_ >= 0) return ::syscall(SYS_pidfd_send_signal, fd_, 0, nullptr, 0) == 0;
    const ProcessStat now = statOf(identity_.pid);
    // Tests state against 0 instead of calling ended(), because a zombie still keeps its number.
    return now.state != 0 && now.started == identity_.started;
}

bool ProcessHold::runs() const { return alive() && !statOf(identity_.pid).ended(); }

bool ProcessHold::signal(int signal) const {
    if (identity_.pid <= 0) {
        errno = ESRCH;
        return false;
    }
    if (fd_ >= 0) return ::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0;
    if (!alive()) {
        errno = ESRCH;
        return false;
    }
    // Without a pidfd only the number is left to signal by, so alive() has to compare the start
    // time just before.
    return ::kill(identity_.pid, signal) == 0;
}

}  // namespace plinth::platform
