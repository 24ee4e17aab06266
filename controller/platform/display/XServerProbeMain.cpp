// plinth-xprobe: asks the X server that DISPLAY names whether it lets this
// process in. PLINTH runs it as a child (XServerProbe.cpp) rather than
// connecting itself: the X library writes a server's refusal to descriptor
// 2, which in PLINTH is the whole process's journal, and a server that
// takes the connection and never answers would hold PLINTH's display thread
// for good. Here that descriptor is a pipe to PLINTH, and PLINTH ends the
// probe at its bound.
//
// Once the connection is made or has failed, one line on standard output,
// the X library's verdict (xcb_connection_has_error: 0 for let in); then
// standard output and error are closed. A probe let in keeps its connection
// until standard input ends (PLINTH closes it once its window's own
// connection is open): a server whose last client leaves resets, and turns
// connections away meanwhile.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

int main() {
    // Ends with the thread that started it, however that ends; one whose
    // end came first has left standard input hung up.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) return 0;

    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    char line[16];
    const int length = std::snprintf(line, sizeof line, "%d\n", error);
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
