#include "plinth/platform/display/XServerQuestion.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace plinth::platform {

int answerXServerQuestion() {
    // Ends with the thread that started it, however that ends; one whose
    // end came first has left standard input hung up.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) return 0;

    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    // Over TCP, the address the question reached, in figures: the window's
    // own start then looks up no name.
    char peer[INET6_ADDRSTRLEN] = "";
    if (error == 0) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (::getpeername(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            if (address.ss_family == AF_INET)
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, peer, sizeof peer);
            else if (address.ss_family == AF_INET6)
                ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, peer, sizeof peer);
        }
    }
    char line[16 + INET6_ADDRSTRLEN];
    const int length = *peer ? std::snprintf(line, sizeof line, "%d %s\n", error, peer)
                             : std::snprintf(line, sizeof line, "%d\n", error);
    for (int done = 0; done < length;) {
        const ssize_t n = ::write(STDOUT_FILENO, line + done, static_cast<std::size_t>(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    // Nothing more for PLINTH: its reads end here, and nothing written later
    // lands on a descriptor reused meanwhile.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
    if (error == 0) {
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
    }
    xcb_disconnect(connection);
    return 0;
}

}  // namespace plinth::platform
