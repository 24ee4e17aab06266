#include "plinth/platform/display/XServerProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/ThreadActivity.h"
#include "plinth/platform/display/XServerAddress.h"
#include "plinth/platform/display/XServerQuestion.h"

extern char** environ;

namespace plinth::platform {
namespace {

constexpr const char* kProbeName = "plinth-xprobe";
// The most of a server's reason a line quotes (its protocol allows 255 bytes).
constexpr std::size_t kReasonMax = 512;

using Clock = std::chrono::steady_clock;
// How often the question looks at the probe.
constexpr std::chrono::milliseconds kLook{50};

// The probe beside the running program (a build folder; one there that
// cannot be run is reported as such), else where the package puts a helper
// only PLINTH runs (MIRELTA_XPROBE_INSTALLED, relative to the program's
// folder: ../libexec/plinth beside /usr/bin); empty where the program's own
// path is not known.
std::string probePath() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    const std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string beside = path.substr(0, slash + 1) + kProbeName;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return path.substr(0, slash + 1) + MIRELTA_XPROBE_INSTALLED;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void reap(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// This process's environment but a library preloaded into it: its threads
// would write into the pipe that carries the X library's words alone.
std::vector<char*> probeEnvironment() {
    std::vector<char*> environment;
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0) environment.push_back(*entry);
    environment.push_back(nullptr);
    return environment;
}

// The three pipes between this process and the probe (each read end first,
// as pipe() gives them): its verdict, what the X library writes there, and
// its input, whose end lets a probe that was let in go.
struct ProbePipes {
    int verdict[2] = {-1, -1};
    int words[2] = {-1, -1};
    int input[2] = {-1, -1};
    ~ProbePipes() {
        for (int* pair : {verdict, words, input}) {
            closeFd(pair[0]);
            closeFd(pair[1]);
        }
    }
    bool open() {
        return ::pipe2(verdict, O_CLOEXEC) == 0 && ::pipe2(words, O_CLOEXEC) == 0 && ::pipe2(input, O_CLOEXEC) == 0;
    }
};

// Starts the probe on the pipes; its pid, or -1 with error set.
pid_t startProbe(const std::string& path, ProbePipes& pipes, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.verdict[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.words[1], STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Whatever this process left open across an exec stays out of the probe,
    // which may live as long as the window.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = kProbeName;
    char* argv[] = {name.data(), nullptr};
    std::vector<char*> environment = probeEnvironment();
    pid_t child = -1;
    error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

// Where the probe's program cannot be run, the same question in a child
// forked from this process. Only the forking thread goes on in the child,
// which leaves no lock of another thread's held that the question takes:
// glibc's fork leaves the allocator and the stream list usable, and the
// question opens no stream but its own. Nothing of this process's but the
// three pipes stays open in it: it may live as long as the window. -1, with
// error set, when there is no child.
pid_t forkQuestion(ProbePipes& pipes, int& error) {
    const pid_t child = ::fork();
    if (child < 0) error = errno;
    if (child != 0) return child;
    if (::dup2(pipes.input[0], STDIN_FILENO) < 0 || ::dup2(pipes.verdict[1], STDOUT_FILENO) < 0 ||
        ::dup2(pipes.words[1], STDERR_FILENO) < 0)
        ::_exit(127);
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
    ::_exit(answerXServerQuestion());
}

// Reads what is there on fd into text; false once it has ended.
bool readSome(int fd, std::string& text) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

}  // namespace

XServerHold::XServerHold(XServerHold&& other) noexcept
    : probe_(std::exchange(other.probe_, -1)), input_(std::exchange(other.input_, -1)) {}

XServerHold& XServerHold::operator=(XServerHold&& other) noexcept {
    if (this != &other) {
        release();
        probe_ = std::exchange(other.probe_, -1);
        input_ = std::exchange(other.input_, -1);
    }
    return *this;
}

void XServerHold::release() {
    closeFd(input_);
    if (probe_ > 0) {
        // Ended outright: its connection closes with it, and nothing it
        // could still wait for holds this thread.
        ::kill(probe_, SIGKILL);
        reap(probe_);
    }
    probe_ = -1;
}

namespace {

// The question to a child that start starts on the pipes: its answer, or
// NotAsked with the reason when the child could not be started or gave no
// verdict.
template <typename Start>
XServerAnswer askChild(int cancel, Start start) {
    XServerAnswer answer;
    ProbePipes pipes;
    if (!pipes.open()) {
        answer.reason = std::string("no pipe: ") + std::strerror(errno);
        return answer;
    }
    int error = 0;
    const pid_t probe = start(pipes, error);
    if (probe < 0) {
        answer.reason = std::string("cannot be run: ") + std::strerror(error);
        return answer;
    }
    closeFd(pipes.input[0]);
    closeFd(pipes.verdict[1]);
    closeFd(pipes.words[1]);

    std::string said;
    std::string written;
    bool saying = true;
    bool writing = true;
    // Only the server's silence counts, as for the window's own start: the
    // probe sleeps while it waits for the server, and one slow to come to
    // its question (starved, or loading its libraries) is busy meanwhile.
    // Where its state cannot be read, the bound is on the whole question.
    ThreadActivity activity = ThreadActivity::ofProcess(probe);
    while (saying || writing) {
        const Clock::time_point now = Clock::now();
        Clock::time_point until = activity.lastRan() + kAnswerBound;
        if (now >= until) break;
        if (activity.known()) until = std::min(until, now + kLook);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
        pollfd fds[3] = {{saying ? pipes.verdict[0] : -1, POLLIN, 0},
                         {writing ? pipes.words[0] : -1, POLLIN, 0},
                         {cancel, POLLIN, 0}};
        const int ready = ::poll(fds, 3, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[2].revents) break;
        if (fds[0].revents) saying = readSome(pipes.verdict[0], said);
        if (fds[1].revents) writing = readSome(pipes.words[0], written);
    }
    // "looked up\n", where the host is a name, before the verdict.
    static const std::string kLookedUp = "looked up\n";
    const bool lookedUp = said.compare(0, kLookedUp.size(), kLookedUp) == 0;
    if (lookedUp) said.erase(0, kLookedUp.size());
    if (saying || writing) {
        ::kill(probe, SIGKILL);
        reap(probe);
        answer.verdict = XServerVerdict::NoAnswer;
        const char* display = std::getenv("DISPLAY");
        answer.nameServerSilent = !lookedUp && XServerAddress(display ? display : "").hostByName();
        return answer;
    }
    const bool hasVerdict = !said.empty() && said.back() == '\n';
    const int verdict = hasVerdict ? std::atoi(said.c_str()) : -1;
    if (verdict == 0 && hasVerdict) {
        answer.verdict = XServerVerdict::LetIn;
        answer.otherOutput = std::move(written);
        // "0 ADDRESS\n": taken only as an address in figures.
        if (const std::size_t blank = said.find(' '); blank != std::string::npos) {
            const std::string peer = said.substr(blank + 1, said.size() - blank - 2);
            addrinfo numeric{};
            numeric.ai_flags = AI_NUMERICHOST;
            addrinfo* found = nullptr;
            if (::getaddrinfo(peer.c_str(), nullptr, &numeric, &found) == 0) {
                ::freeaddrinfo(found);
                answer.peer = peer;
            }
        }
        answer.hold = XServerHold(probe, std::exchange(pipes.input[1], -1));
        return answer;
    }
    reap(probe);
    // A connection error with words is the server's refusal (the X library
    // writes its reason and nothing else); one without words found no
    // server, or no DISPLAY that names one.
    constexpr int kConnectionError = 1;  // XCB_CONN_ERROR
    if (verdict == kConnectionError && !oneLine(written).empty()) {
        answer.verdict = XServerVerdict::Refused;
        answer.reason = oneLine(written);
    } else if (hasVerdict) {
        answer.verdict = XServerVerdict::NotFound;
        answer.otherOutput = std::move(written);
    } else {
        answer.reason = "gave no verdict";
        answer.otherOutput = std::move(written);
    }
    return answer;
}

}  // namespace

XServerAnswer askXServer(int cancel) {
    const std::string path = probePath();
    std::string notRun = "the program's own folder is not known";
    std::string probeSaid;
    if (!path.empty()) {
        XServerAnswer answer =
            askChild(cancel, [&path](ProbePipes& pipes, int& error) { return startProbe(path, pipes, error); });
        if (answer.verdict != XServerVerdict::NotAsked) return answer;
        notRun = ">" + quotedPath(path) + "< " + answer.reason;
        probeSaid = oneLine(answer.otherOutput);
    }
    // A faulty install still asks apart, so that the X library's words stay
    // out of the journal and a server that never answers is still bounded.
    XServerAnswer answer = askChild(cancel, forkQuestion);
    answer.notice = "The X server probe " + notRun + (probeSaid.empty() ? "" : " (" + probeSaid + ")") +
                    ": PLINTH asks the X server in a child of its own";
    if (answer.verdict == XServerVerdict::NotAsked) answer.reason = "a child of PLINTH's own " + answer.reason;
    return answer;
}

std::string cookieFile() {
    std::string path;
    if (const char* set = std::getenv("XAUTHORITY")) {
        if (!*set) return "no cookie file: XAUTHORITY is empty";
        path = set;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        path = std::string(home) + "/.Xauthority";
    } else {
        return "no cookie file: neither XAUTHORITY nor HOME is set";
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "cookie file >" + quotedPath(path) + "<";
    }
    if (errno == ENOENT) return "no cookie file: >" + quotedPath(path) + "< does not exist";
    return "cookie file >" + quotedPath(path) + "<, which cannot be read: " + std::strerror(errno);
}

std::string oneLine(const std::string& text) {
    std::string joined;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::size_t first = text.find_first_not_of(" \t", at);
        std::size_t last = end;
        while (last > at && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        if (first != std::string::npos && first < last) {
            if (!joined.empty()) joined += "; ";
            joined.append(text, first, last - first);
        }
        at = end + 1;
    }
    return quotedText(joined, kReasonMax);
}

}  // namespace plinth::platform
