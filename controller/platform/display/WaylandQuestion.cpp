#include "plinth/platform/display/WaylandQuestion.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plinth/platform/display/DisplaySurface.h"

namespace plinth::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The socket the Wayland library connects to; empty where it finds none.
std::string compositorSocket() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::string display = name && *name ? name : "wayland-0";
    if (display.front() == '/') return display;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    return std::string(runtime) + "/" + display;
}

// Waits until fd is ready for events, cancel is readable, or the bound has
// passed since from.
WaylandVerdict waitFor(int fd, short events, int cancel, Clock::time_point from) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(from + kAnswerBound - Clock::now()).count();
        if (left <= 0) return WaylandVerdict::NoAnswer;
        pollfd fds[2] = {{fd, events, 0}, {cancel, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return WaylandVerdict::NotThere;
        if (fds[1].revents) return WaylandVerdict::Stopped;
        if (fds[0].revents) return WaylandVerdict::Answers;
    }
}

}  // namespace

WaylandAnswer askWaylandCompositor(int cancel) {
    WaylandAnswer answer;
    // A socket handed down ready-made is the library's alone to use.
    if (const char* given = std::getenv("WAYLAND_SOCKET"); given && *given) {
        answer.verdict = WaylandVerdict::Answers;
        return answer;
    }
    answer.socket = compositorSocket();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (answer.socket.empty() || answer.socket.size() >= sizeof address.sun_path) return answer;
    std::memcpy(address.sun_path, answer.socket.c_str(), answer.socket.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return answer;
    const Clock::time_point asked = Clock::now();
    // A listener whose queue is full takes the connection later, or never:
    // asked again until the bound.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) {
            ::close(fd);
            return answer;
        }
        pollfd stop{cancel, POLLIN, 0};
        const bool stopped = ::poll(&stop, 1, 50) > 0;
        if (stopped || Clock::now() >= asked + kAnswerBound) {
            ::close(fd);
            answer.verdict = stopped ? WaylandVerdict::Stopped : WaylandVerdict::NoAnswer;
            return answer;
        }
    }
    // wl_display.sync: object 1, opcode 0, a message of 12 bytes, the new
    // callback's id 2. Any answer (its done event, or an error) tells the
    // compositor is there; a hang-up is SDL's to find.
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync)) {
        ::close(fd);
        answer.verdict = WaylandVerdict::NotThere;
        return answer;
    }
    answer.verdict = waitFor(fd, POLLIN, cancel, asked);
    ::close(fd);
    return answer;
}

}  // namespace plinth::platform
