/*
 * Runs xdotool as a short-lived child process against a private X server and turns its exit code
 * into success or failure. start must come first: it stores the display name that clients get in
 * DISPLAY, then asks the server until it answers. Clicks and window searches share runClient,
 * except the click that reports its time, which spawns xdotool directly and reads the clock right
 * after the process ends.
 */
#include "XScreen.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <thread>

#include "ChildProcess.h"
#include "KeptWithTheTest.h"
#include "ProgramStop.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the child's standard output until it closes or the deadline passes.
std::string readAll(int fd, Clock::time_point deadline) {
    std::string text;
    char buffer[65536];
    for (;;) {
        // The time left is worked out anew in each round, so interrupted or partial reads do not
        // extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

XScreen::XScreen(int width, int height) : width_(width), height_(height) {}

XScreen::~XScreen() = default;

bool XScreen::start(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The server's own start gets the full time, but the deadline was set before it: if it uses up
    // 9 of 10 seconds, 1 is left for the probes.
    server_ = std::make_unique<testsupport::PrivateXServer>(width_, height_, timeoutMs);
    if (server_->name().empty()) return false;
    display_ = server_->name();
    // Ready once a client gets an answer.
    while (Clock::now() < deadline) {
        if (runClient({"/usr/bin/xdotool", "getdisplaygeometry"}, 2000) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int XScreen::runClient(const std::vector<std::string>& argv, int timeoutMs, std::string* output) const {
    testsupport::ChildProcess client;
    testsupport::ChildProcess::Options run;
    run.argv = argv;
    run.environment = testsupport::ChildEnvironment::inherited().set("DISPLAY", display_);
    run.pipeOutput = output != nullptr;
    run.logFile = "/dev/null";
    run.stopSignal = 9;
    // -1 also stands for a client that could not be started.
    if (!client.start(run)) return -1;
    // Read before waiting: a client that fills the pipe would block in its write and never exit.
    // Reading and waiting get timeoutMs each, so the call can take about twice that.
    if (output) *output = readAll(client.output(), Clock::now() + std::chrono::milliseconds(timeoutMs));
    return client.waitExit(timeoutMs);
}

bool XScreen::click(int x, int y) const {
    // No --sync: it waits for a motion, and there is none when the pointer is
    // there already; the server takes the move and the press in order anyway.
    return runClient({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, 5000) == 0;
}

bool XScreen::click(int x, int y, Clock::time_point& released) const {
    std::vector<std::string> args = {"/usr/bin/xdotool", "mousemove", std::to_string(x),
                                     std::to_string(y),  "click",     "1"};
    std::string why;
    const std::string mark = testsupport::keptWithTheTest(why);
    if (mark.empty()) return false;
    std::vector<std::string> env =
        testsupport::ChildEnvironment::inherited().set("DISPLAY", display_).set(mark).entries();
    // The pointers lead into the strings of args and env, so neither vector may change before the
    // spawn; both lists must end in a null pointer.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    // Its end is seen when it happens (waitForEnd does not poll where the
    // kernel has pidfds); a click that hangs fails, as runClient's do.
    int status = 0;
    const bool ended = testsupport::waitForEnd(pid, 5000, status);
    // Taken before a hanging client is stopped, so that the time for stopping it does not count.
    released = Clock::now();
    if (!ended) testsupport::stopProgram(pid, SIGKILL, "xdotool");
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool XScreen::waitForWindow(const std::string& title, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        // xdotool reads the name as a regular expression; the anchors keep "Exam" from matching
        // "Exam 2".
        if (runClient({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, 2000) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace e2e
