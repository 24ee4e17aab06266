// tty-release: ends the exclusive mode (TIOCNXCL) of the terminals open on
// the given file descriptors, which the caller holds and hands down.
//
//   tty-release FD...
//
// PLINTH makes its serial lines exclusive and ends that mode only when it
// closes them in order. Killed, it leaves the mode set on a pseudo-terminal
// whose other end is still open, and no later open but root's succeeds
// (EBUSY). The demo's supervisor holds each pseudo-terminal line from before
// PLINTH's first start and releases them with this tool before each start,
// so that a PLINTH killed from outside can be started again by a user.
// Exit code 0 when every descriptor is a terminal whose mode was ended.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tty-release FD...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        errno = 0;
        const long fd = std::strtol(argv[i], &end, 10);
        if (errno != 0 || end == argv[i] || *end != '\0' || fd < 0 || fd > 1 << 20) {
            std::fprintf(stderr, "tty-release: not a file descriptor: %s\n", argv[i]);
            status = 2;
            continue;
        }
        if (!::isatty(static_cast<int>(fd)) || ::ioctl(static_cast<int>(fd), TIOCNXCL) != 0) {
            std::fprintf(stderr, "tty-release: descriptor %ld: %s\n", fd, std::strerror(errno));
            status = 1;
        }
    }
    return status;
}
