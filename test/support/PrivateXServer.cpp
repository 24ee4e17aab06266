#include "PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

namespace testsupport {
namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

}  // namespace

bool PrivateXServer::installed() { return ::access(kServer, X_OK) == 0; }

std::string PrivateXServer::clientAsanOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !*options) return {};
    return std::string(options) + ":strict_string_checks=0";
}

PrivateXServer::PrivateXServer(int width, int height, int timeoutMs) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // Its warnings (fonts, keymaps) are no test's business.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // -noreset: the last client leaving does not wipe the screen while a
        // test sets up its next one; no TCP: only this machine's clients.
        ::execl(kServer, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string number;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) break;
        if (c == '\n') {
            if (!number.empty()) name_ = ":" + number;
            break;
        }
        number += c;
    }
    ::close(fds[0]);
}

PrivateXServer::~PrivateXServer() { kill(SIGTERM); }

void PrivateXServer::kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A server killed outright leaves its lock file and socket behind; they
    // are ours to remove while the lock still names it.
    if (!name_.empty()) {
        const std::string number = name_.substr(1);
        const std::string lock = "/tmp/.X" + number + "-lock";
        std::ifstream in(lock);
        long owner = 0;
        if (in >> owner && owner == static_cast<long>(pid_)) {
            ::unlink(("/tmp/.X11-unix/X" + number).c_str());
            ::unlink(lock.c_str());
        }
    }
    pid_ = -1;
}

}  // namespace testsupport
