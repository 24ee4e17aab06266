// A stand-in for a server that sleeps through a SIGTERM, for the tests of
// the stop: it counts the SIGTERMs it gets and ends (exit code 0) on the
// one its option names, never on one with --ends-on=0.
//
//   term-counter --ends-on=N [Xvfb's arguments...]
//
// Once its handler is in place it says so: with -displayfd FD, as Xvfb
// does, by writing the number of its ":N" argument and a newline to FD;
// without, by writing "ready" and a newline to standard output.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t terms = 0;

void counted(int) { terms = terms + 1; }

bool writeAll(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    long endsOn = -1;
    int displayFd = -1;
    std::string number;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ends-on=", 10) == 0) endsOn = std::strtol(argv[i] + 10, nullptr, 10);
        if (std::strcmp(argv[i], "-displayfd") == 0 && i + 1 < argc) displayFd = std::atoi(argv[++i]);
        if (argv[i][0] == ':') number = argv[i] + 1;
    }
    if (endsOn < 0) {
        std::fprintf(stderr, "usage: term-counter --ends-on=N [Xvfb's arguments...]\n");
        return 2;
    }
    // Blocked but while it sleeps in sigsuspend, so that no SIGTERM is
    // missed between the count's check and the sleep.
    sigset_t term, during;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &during);
    sigdelset(&during, SIGTERM);
    struct sigaction action {};
    action.sa_handler = counted;
    sigaction(SIGTERM, &action, nullptr);

    const bool told = displayFd >= 0 ? writeAll(displayFd, number + "\n") : writeAll(STDOUT_FILENO, "ready\n");
    if (!told) return 1;
    while (endsOn == 0 || terms < endsOn) sigsuspend(&during);
    return 0;
}
