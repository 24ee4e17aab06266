#include "plinth/platform/display/XServerQuestion.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plinth::platform {
namespace {

void writeAll(const char* text, int length) {
    for (int done = 0; done < length;) {
        const ssize_t n = ::write(STDOUT_FILENO, text + done, static_cast<std::size_t>(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
}

// A host by name is looked up here first, as the X library would look it
// up: the line that says the look-up has ended tells PLINTH that a silence
// after it is the server's, and one before it the name server's.
void lookUpHostByName() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0 || host == nullptr) {
        std::free(host);
        return;
    }
    std::string name = host;
    std::free(host);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    addrinfo numeric{};
    numeric.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const bool byName = !name.empty() && name != "unix" && ::getaddrinfo(name.c_str(), nullptr, &numeric, &found) != 0;
    if (found) ::freeaddrinfo(found);
    found = nullptr;
    if (byName) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) ::freeaddrinfo(found);
        static const char line[] = "looked up\n";
        writeAll(line, sizeof line - 1);
    }
}

}  // namespace

int answerXServerQuestion() {
    // Ends with the thread that started it, however that ends; one whose
    // end came first has left standard input hung up.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) return 0;

    lookUpHostByName();
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    // Over TCP, the address the question reached, in figures (with its
    // zone, where it has one: a link-local address is reached through it
    // alone): the window's own start then looks up no name.
    char peer[NI_MAXHOST] = "";
    if (error == 0) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (::getpeername(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
            (address.ss_family == AF_INET || address.ss_family == AF_INET6) &&
            ::getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, peer, sizeof peer, nullptr, 0,
                          NI_NUMERICHOST) != 0)
            peer[0] = '\0';
    }
    char line[16 + NI_MAXHOST];
    const int length = *peer ? std::snprintf(line, sizeof line, "%d %s\n", error, peer)
                             : std::snprintf(line, sizeof line, "%d\n", error);
    writeAll(line, length);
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
