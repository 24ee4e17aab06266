/*
 * Runs the simulator as a child process with pipes on its standard input and output. The
 * constructor creates a temporary folder, spawns the child and waits for its first output line,
 * which is the device path. After that command() writes one option line and reads one answer,
 * which keeps the two in step. Received frames are read back from the log file, not from the pipe.
 * If any setup step fails the device path stays empty, and the destructor releases what was
 * acquired.
 */
#include "TmclSimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tmclsim {

std::string TmclSimProcess::binaryPath() {
    if (const char* p = std::getenv("TMCL_SIM"); p && *p) return p;
    return TMCL_SIM_BINARY;
}

TmclSimProcess::TmclSimProcess(const std::vector<std::string>& options) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tmcl-sim-XXXXXX";
    // mkdtemp replaces the X characters in place, so the string holds the real folder name only
    // after this call.
    if (!::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    logPath_ = folder_ + "/frames.log";

    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write
    // end of its own input, it would never see that input close.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    std::vector<std::string> args{binaryPath(), "--exit-on-eof", "--log=" + logPath_};
    // Placed last so that the caller's options override the ones above.
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the spawn is done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (rc != 0) {
        // Keeps the destructor from signalling or waiting for a process that was never started.
        pid_ = -1;
        return;
    }
    devicePath_ = readLine(10000);
}

TmclSimProcess::~TmclSimProcess() {
    if (toChild_ >= 0) ::close(toChild_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // A signal may interrupt the wait, so it is repeated. The log is removed only after the
        // child has ended.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (fromChild_ >= 0) ::close(fromChild_);
    if (!logPath_.empty()) ::unlink(logPath_.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
}

// Text after the newline stays buffered for the next call. An empty result can mean a timeout, the
// end of the output or a blank line.
std::string TmclSimProcess::readLine(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return "";
        pollfd p{fromChild_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n == 0) return "";
        if (n > 0) buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

// The option must not contain a newline: it would count as two lines, and the second answer would
// be taken for that of the next command.
bool TmclSimProcess::command(const std::string& option) {
    if (toChild_ < 0) return false;
    const std::string line = option + "\n";
    if (::write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
    return readLine(10000) == "ok";
}

std::vector<std::string> TmclSimProcess::logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<LoggedFrame> TmclSimProcess::requests() const {
    std::vector<LoggedFrame> frames;
    for (const std::string& line : logLines()) {
        if (line.rfind("rx ", 0) != 0) continue;
        std::istringstream hex(line.substr(3));
        LoggedFrame f{};
        std::size_t i = 0;
        for (unsigned byte; i < f.size() && (hex >> std::hex >> byte); ++i) f[i] = static_cast<std::uint8_t>(byte);
        // Lines with fewer than nine readable bytes are left out.
        if (i == f.size()) frames.push_back(f);
    }
    return frames;
}

}  // namespace tmclsim
