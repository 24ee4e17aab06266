#include "PrivateXServer.h"

#include "ChildEnvironment.h"
#include "KeptWithTheTest.h"
#include "ProgramStop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
// Above the numbers a desktop or a demo takes by hand.
constexpr int kFirstDisplay = 200;
constexpr int kLastDisplay = 999;

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string socketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

// The first number whose reservation file this process can lock and that no
// server outside the scheme uses; -1 when none is left. A socket file that
// no server listens on is what a server killed outright left (one that
// ended with its test, by SIGKILL): Xvfb replaces it, and it holds the
// number no more.
int reserveDisplay(int& reservation) {
    for (int display = kFirstDisplay; display <= kLastDisplay; ++display) {
        if (PrivateXServer::listenedOn(socketPath(display)) || exists("/tmp/.X" + std::to_string(display) + "-lock"))
            continue;
        const std::string path = "/tmp/.mirelta-xdisplay-" + std::to_string(display) + ".lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) continue;
        // Never removed: a file removed while another process opens it could
        // be locked twice under one name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            reservation = fd;
            return display;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

bool PrivateXServer::installed() { return ::access(kXvfb, X_OK) == 0; }

bool PrivateXServer::listenedOn(const std::string& socketFile) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketFile.size() >= sizeof(address.sun_path)) return exists(socketFile);
    socketFile.copy(address.sun_path, socketFile.size());
    // Without blocking: a stopped server's full backlog makes a connect
    // wait, and that server still listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return exists(socketFile);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    const int error = errno;
    ::close(fd);
    if (connected) return true;
    return error != ENOENT && error != ECONNREFUSED && error != ENOTSOCK;
}

std::string PrivateXServer::clientAsanOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !*options) return {};
    return std::string(options) + ":strict_string_checks=0";
}

PrivateXServer::PrivateXServer(int width, int height, int timeoutMs) {
    const int display = reserveDisplay(reservation_);
    if (display >= 0) start(width, height, display, timeoutMs);
}

PrivateXServer::PrivateXServer(int width, int height, const std::string& authFile, int timeoutMs) {
    const int display = reserveDisplay(reservation_);
    if (display >= 0) start(width, height, display, timeoutMs, authFile);
}

std::string PrivateXServer::newCookie() {
    std::random_device random;
    std::string cookie;
    while (cookie.size() < 16) cookie.push_back(static_cast<char>(random() & 0xFF));
    return cookie;
}

bool PrivateXServer::writeAuthority(const std::string& path, const std::string& cookie) {
    // Xau's format: a family, then address, display number, name and data,
    // each a 16-bit length (most significant byte first) and its bytes.
    // FamilyWild with an empty number matches every display of every host.
    const auto field = [](const std::string& bytes) {
        return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
    };
    const std::string entry =
        std::string("\xff\xff", 2) + field("") + field("") + field("MIT-MAGIC-COOKIE-1") + field(cookie);
    // Written whole under a temporary name first: a client reading it meanwhile
    // finds the old file or the new one.
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    const bool closed = ::close(fd) == 0;
    return written && closed && ::rename(temporary.c_str(), path.c_str()) == 0;
}

PrivateXServer PrivateXServer::replacing(const PrivateXServer& killed, int width, int height, int timeoutMs) {
    PrivateXServer server;
    if (killed.display_ >= 0 && killed.pid_ <= 0) server.start(width, height, killed.display_, timeoutMs);
    return server;
}

PrivateXServer PrivateXServer::runningInstead(const std::vector<std::string>& command, int width, int height,
                                              int timeoutMs) {
    PrivateXServer server;
    server.command_ = command;
    const int display = reserveDisplay(server.reservation_);
    if (display >= 0) server.start(width, height, display, timeoutMs);
    return server;
}

PrivateXServer::PrivateXServer(PrivateXServer&& other) noexcept
    : command_(std::move(other.command_)),
      pid_(other.pid_),
      suspended_(other.suspended_),
      display_(other.display_),
      reservation_(other.reservation_),
      name_(std::move(other.name_)) {
    other.pid_ = -1;
    other.display_ = -1;
    other.reservation_ = -1;
    other.name_.clear();
}

int PrivateXServer::number() const { return name_.empty() ? -1 : display_; }

void PrivateXServer::start(int width, int height, int display, int timeoutMs, const std::string& authFile) {
    display_ = display;
    // Its parent-death signal ends it with the thread that starts it; the
    // keeper, with the test, where that thread is not the test's last.
    std::string why;
    const std::string mark = keptWithTheTest(why);
    if (mark.empty()) {
        std::fprintf(stderr, "private X server: not started: %s\n", why.c_str());
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t test = ::getpid();
    // -noreset: the last client leaving does not wipe the screen while a
    // test sets up its next one; no TCP: only this machine's clients; no
    // lock file: the number is reserved already, and Xvfb's own lock goes
    // through a temporary file of the same name for every server of that
    // number. Xvfb writes the number once it takes clients. Made before the
    // fork: the test may have threads, and the child only execs.
    std::vector<std::string> args = command_.empty() ? std::vector<std::string>{kXvfb} : command_;
    args.insert(args.end(), {":" + std::to_string(display), "-displayfd", fd, "-screen", "0", screen, "-nolisten",
                             "tcp", "-noreset", "-nolock"});
    if (!authFile.empty()) args.insert(args.end(), {"-auth", authFile});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = ChildEnvironment::inherited().set(mark).entries();
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // A group of its own: the kernel continues every stopped process of
        // a group that loses its last process with a parent elsewhere in the
        // session, as the test's group does when the shell or job that
        // started the tests ends while they run; a suspended server would
        // answer again. Out of the test's group it no longer takes the
        // terminal's interrupt with the test, so it ends with the test:
        // by SIGKILL, the one signal that ends a stopped process too. A
        // SIGTERM would stay pending on a suspended server for as long as
        // nothing continues it, and with a subreaper of the session (which
        // keeps its group's tie to the session) nothing does.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test) ::_exit(127);
        // Its warnings (fonts, keymaps) are no test's business.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execve(argv[0], argv.data(), envp.data());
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

PrivateXServer::~PrivateXServer() {
    kill(SIGTERM);
    if (reservation_ >= 0) ::close(reservation_);
}

void PrivateXServer::kill(int signal) {
    if (pid_ <= 0) return;
    StopOptions stop;
    stop.resume = suspended_;
    stopProgram(pid_, signal, "Xvfb :" + std::to_string(display_), stop);
    suspended_ = false;
    // A server killed outright leaves its socket file behind; the number is
    // this process's, and so is the file.
    if (display_ >= 0) ::unlink(socketPath(display_).c_str());
    pid_ = -1;
}

void PrivateXServer::suspend() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGSTOP);
    suspended_ = true;
}

void PrivateXServer::resume() {
    if (pid_ <= 0 || !suspended_) return;
    ::kill(pid_, SIGCONT);
    suspended_ = false;
}

}  // namespace testsupport
