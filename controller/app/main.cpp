// PLINTH: the controller daemon of the eye-test unit. It takes no
// arguments; its places and devices come from the environment.
#include <csignal>

#include "plinth/app/Controller.h"

namespace {
int caughtSignal = 0;

void onStopSignal(int signal) {
    caughtSignal = signal;
    plinth::Controller::requestStop();
}

void installSignalHandlers() {
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A hang-up (its terminal or session gone, or a supervisor handing one
    // on) is a stop like the others, not an end without the shut-down.
    sigaction(SIGHUP, &action, nullptr);
}
}  // namespace

int main() {
    installSignalHandlers();
    plinth::Controller controller;
    const int exitCode = controller.run();
    if (caughtSignal != 0) {
        // Closed down cleanly; still end as the signal asked, so that whoever
        // started the controller sees it was stopped, not that it quit.
        std::signal(caughtSignal, SIG_DFL);
        std::raise(caughtSignal);
    }
    return exitCode;
}
