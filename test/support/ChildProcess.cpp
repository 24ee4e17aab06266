/*
 * Starts a program with posix_spawn, its standard streams tied to pipes or files, and follows it
 * until it is reaped. start() settles the environment, then the descriptors, then the spawn
 * attributes. running() holds the waitpid call that waitExit() and stop() rely on; what it records
 * in ended_ keeps signal() and the destructor from signalling a pid that has been reaped.
 */
#include "ChildProcess.h"

#include "KeptWithTheTest.h"
#include "ProgramStop.h"

#include "plinth/platform/process/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <chrono>
#include <thread>

namespace testsupport {
namespace {

// The result points into texts, which must outlive it unchanged. The null at the end is the end
// mark posix_spawn needs for argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ChildProcess::~ChildProcess() {
    // Closed before the signal, so that a child reading its standard input meets the end of it
    // first.
    closeInput();
    if (pid_ > 0 && !ended_) {
        StopOptions stop;
        stop.group = group_;
        stopProgram(pid_, stopSignal_, name_, stop);
    }
    if (output_ >= 0) ::close(output_);
}

bool ChildProcess::start(const Options& options) {
    // pid_ keeps its value after the child's end, so an object that has run one program refuses a
    // second.
    if (options.argv.empty() || pid_ > 0) return false;
    std::string why;
    const std::string mark = keptWithTheTest(why);
    if (mark.empty()) {
        std::fprintf(stderr, "child process: %s not started: %s\n", options.argv[0].c_str(), why.c_str());
        return false;
    }
    ChildEnvironment environment = options.environment ? *options.environment : ChildEnvironment::inherited();
    // Set last, so that the mark replaces an entry of its name in the caller's environment.
    environment.set(mark);
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    // Close-on-exec leaves the child only the ends duplicated onto its standard streams. Were it
    // to inherit the write end of its own input pipe, closeInput() would never give it an end of
    // file.
    if (options.pipeInput && ::pipe2(in, O_CLOEXEC) != 0) return false;
    if (options.pipeOutput && ::pipe2(out, O_CLOEXEC) != 0) {
        if (in[0] >= 0) ::close(in[0]), ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.pipeInput)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!options.logFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // The actions run in the order added, so standard error is already the log file here.
        // Duplicating it, rather than opening the file again, gives both streams one file offset,
        // and neither overwrites the other.
        if (!options.pipeOutput) posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    if (options.pipeOutput) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A new session brings a new process group with it, so this choice comes first; group 0 below
    // means a group numbered by the child's own pid.
    if (options.ownSession) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    } else if (options.ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    group_ = options.ownProcessGroup || options.ownSession;
    // "/usr/bin/env" gives "env". Without a slash, npos + 1 wraps to 0 and the whole text is
    // taken.
    name_ = options.argv[0].substr(options.argv[0].rfind('/') + 1);
    stopSignal_ = options.stopSignal;

    std::vector<std::string> args = options.argv;
    std::vector<std::string> env = environment.entries();
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    const int rc = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (options.pipeInput) {
        ::close(in[0]);
        input_ = in[1];
    }
    // While this process held the write end too, a reader of output() would never see the end of
    // the stream.
    if (options.pipeOutput) {
        ::close(out[1]);
        output_ = out[0];
    }
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

bool ChildProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
        return false;
    }
    return true;
}

int ChildProcess::waitExit(int timeoutMs) {
    // running() is asked before the clock, so a timeout of 0 still looks once, and an end during
    // the last sleep is still noticed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ended_ ? status_ : -1;
}

void ChildProcess::signal(int signal) const {
    if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

void ChildProcess::stop(int signal, int timeoutMs) {
    if (pid_ > 0 && running()) ::kill(pid_, signal);
    waitExit(timeoutMs);
}

// The kernel ends comm with a newline and cuts it to 15 characters, so a longer name never
// matches. Of several matches the last one listed is returned.
pid_t childNamed(pid_t parent, const std::string& name) {
    pid_t found = 0;
    for (const pid_t child : plinth::platform::childrenOf(parent))
        if (plinth::platform::procFile(child, "comm") == name + "\n") found = child;
    return found;
}

}  // namespace testsupport
