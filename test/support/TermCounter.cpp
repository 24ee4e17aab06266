// A stand-in for a server that sleeps through a SIGTERM, for the tests of
// the stop: it counts the SIGTERMs it gets and ends (exit code 0) on the
// one its option names, never on one with --ends-on=0. With
// --member-ends-on=M it starts a copy of itself first, in its process
// group, that ends on SIGTERM M (never with 0): a member of a group that
// outlives its leader.
//
//   term-counter --ends-on=N [--member-ends-on=M] [Xvfb's arguments...]
//
// Once its handler (and its member's) is in place it says so: with
// -displayfd FD, as Xvfb does, by writing the number of its ":N" argument
// and a newline to FD; without, by writing "ready" (and with a member, a
// blank and the member's process id) and a newline to standard output.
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
    long memberEndsOn = -1;
    int displayFd = -1;
    std::string number;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ends-on=", 10) == 0) endsOn = std::strtol(argv[i] + 10, nullptr, 10);
        if (std::strncmp(argv[i], "--member-ends-on=", 17) == 0) memberEndsOn = std::strtol(argv[i] + 17, nullptr, 10);
        if (std::strcmp(argv[i], "-displayfd") == 0 && i + 1 < argc) displayFd = std::atoi(argv[++i]);
        if (argv[i][0] == ':') number = argv[i] + 1;
    }
    if (endsOn < 0) {
        std::fprintf(stderr, "usage: term-counter --ends-on=N [--member-ends-on=M] [Xvfb's arguments...]\n");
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

    std::string member;
    bool isMember = false;
    if (memberEndsOn >= 0) {
        // The member has the handler and the mask from the fork on: it is
        // ready as soon as it exists.
        const pid_t pid = ::fork();
        if (pid < 0) return 1;
        isMember = pid == 0;
        if (isMember)
            endsOn = memberEndsOn;
        else
            member = " " + std::to_string(pid);
    }
    const bool told = isMember || (displayFd >= 0 ? writeAll(displayFd, number + "\n")
                                                  : writeAll(STDOUT_FILENO, "ready" + member + "\n"));
    if (!told) return 1;
    while (endsOn == 0 || terms < endsOn) sigsuspend(&during);
    return 0;
}
