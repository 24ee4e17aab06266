#include "KeptWithTheTest.h"

#include "ProgramStop.h"

#include "plinth/platform/process/Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

extern char** environ;

namespace testsupport {
namespace {

// How long the keeper may take to say it watches, on a busy machine.
constexpr int kReadyMs = 20000;

// What the process has of its keeper: one per process, as the keeper
// watches the process, not an object of the test.
struct Keeper {
    std::mutex mutex;
    pid_t startedFor = 0;
    std::string mark;
    // The keeper itself, held from its "ready" on: a keeper that has ended
    // first (killed, or crashed) watches nothing.
    std::unique_ptr<plinth::platform::ProcessHold> hold;
};

Keeper& keeper() {
    static Keeper k;
    return k;
}

std::string newMark() {
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(random, &now, sizeof random);
    }
    char name[64];
    std::snprintf(name, sizeof name, "MIRELTA_TEST_KEPT_%02x%02x%02x%02x%02x%02x%02x%02x", random[0], random[1],
                  random[2], random[3], random[4], random[5], random[6], random[7]);
    return std::string(name) + "=" + std::to_string(::getpid());
}

// Starts the keeper and waits for its "ready PID": from then on it watches.
pid_t startKeeper(const std::string& mark, std::string& why) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        why = std::string("no pipe for the test keeper: ") + std::strerror(errno);
        return 0;
    }
    std::string pid = std::to_string(::getpid());
    std::string program = TEST_KEEPER_BINARY, mode = "watch", markCopy = mark;
    char* argv[] = {program.data(), mode.data(), pid.data(), markCopy.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    pid_t first = -1;
    const int error = ::posix_spawn(&first, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (error != 0) {
        ::close(ready[0]);
        why = std::string("cannot start the test keeper ") + TEST_KEEPER_BINARY + ": " + std::strerror(error);
        return 0;
    }
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyMs);
    while (said.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char chunk[16];
        const ssize_t got = ::read(ready[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        said.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(ready[0]);
    // The first process of the keeper ends once the keeper has left the
    // test's tree.
    int status = 0;
    if (!waitForEnd(first, kReadyMs, status)) stopProgram(first, SIGKILL, "test-keeper");
    const long keeper = said.rfind("ready ", 0) == 0 ? std::strtol(said.c_str() + 6, nullptr, 10) : 0;
    if (keeper <= 1 || said.back() != '\n') {
        why = "the test keeper did not say it watches within " + std::to_string(kReadyMs / 1000) + " s (it said \"" +
              said + "\")";
        return 0;
    }
    return static_cast<pid_t>(keeper);
}

}  // namespace

std::string keptWithTheTest(std::string& why) {
    Keeper& k = keeper();
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.startedFor == ::getpid()) {
        if (k.hold->runs()) return k.mark;
        why = "the test keeper (pid " + std::to_string(k.hold->identity().pid) +
              ") has ended before the test: nothing would end what the test starts";
        return {};
    }
    const std::string mark = newMark();
    const pid_t started = startKeeper(mark, why);
    if (started == 0) return {};
    auto hold = std::make_unique<plinth::platform::ProcessHold>(started);
    if (!hold->valid()) {
        why = "the test keeper (pid " + std::to_string(started) + ") ended as soon as it said it watches";
        return {};
    }
    k.startedFor = ::getpid();
    k.mark = mark;
    k.hold = std::move(hold);
    return mark;
}

pid_t keeperOfThisProcess() {
    Keeper& k = keeper();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.startedFor == ::getpid() && k.hold ? k.hold->identity().pid : 0;
}

}  // namespace testsupport
