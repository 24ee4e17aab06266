// PLINTH: the controller daemon of the eye-test unit. It takes no
// arguments on the device; its places and devices come from the
// environment. --help tells which, --version which build this is.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "plinth/app/Controller.h"
#include "plinth/log/Log.h"
#include "plinth/platform/service/ServiceManager.h"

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

constexpr const char* kUsage = "usage: PLINTH [--help | --version]   (no arguments: runs the controller)\n";

constexpr const char* kHelp =
    "Runs the controller of the eye-test unit: the inner display, the motor module,\n"
    "the I2C board, the TCP ports of the exam program and the USB link to the PC.\n"
    "It takes its places and devices from the environment:\n"
    "  PLINTH_ONBOARD_FLASH   folder of zentra.conf (default /var/lib/plinth)\n"
    "  PLINTH_STATE_DIR       folder of the dump files (default <PLINTH_ONBOARD_FLASH>/dumps)\n"
    "  PLINTH_MOUNTED_VOLUME  the picture volume (default /srv/plinth)\n"
    "  PLINTH_COM1            the debug console's tty (default /dev/ttyS0)\n"
    "  PLINTH_COM2            the motor module's tty (default /dev/ttyS1)\n"
    "  PLINTH_COM3            the USB link's tty (default /dev/ttyGS0)\n"
    "  PLINTH_I2C             the board's I2C bus: /dev/i2c-N, sim or sim:TRANSCRIPT (default /dev/i2c-0)\n"
    "  PLINTH_LISTEN          the address the TCP ports bind (default 127.0.0.1)\n"
    "  PLINTH_DISPLAY         the inner display: window or headless (default window)\n"
    "  PLINTH_DISPLAY_DUMP    the PNG file of the headless frame (default none)\n"
    "  PLINTH_DISPLAY_WAIT    seconds to wait for the window system, 0..86400 (default 60)\n"
    "  DISPLAY, XAUTHORITY    the X server of the window, and its cookie\n"
    "  SDL_VIDEODRIVER        SDL's choice of window system (default x11)\n"
    "Under systemd also NOTIFY_SOCKET (READY=1 once the ports listen, the status\n"
    "text), WATCHDOG_USEC and WATCHDOG_PID (the command loop's keep-alive) and\n"
    "JOURNAL_STREAM (each line carries its level for the journal).\n"
    "Exit codes: 0 quit, 1 a start-up step failed, 2 a port cannot listen,\n"
    "3 accepting a client failed, 4 RESTART_PROGRAM, 5 REBOOT_SYSTEM,\n"
    "6 the display's connection was lost.\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("PLINTH %s\n", PLINTH_VERSION);
        return 0;
    }
    if (argc > 1) {
        // Nothing is started: a daemon that ran on an argument it does not
        // know would hide the caller's mistake.
        std::fprintf(stderr, "PLINTH: %s argument >%s<\n", argc > 2 ? "unknown or extra" : "unknown", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }

    installSignalHandlers();
    plinth::setJournalLevels(plinth::platform::stderrIsJournal());
    const auto manager = plinth::platform::makeSystemdManager();
    plinth::Controller controller(*manager);
    const int exitCode = controller.run();
    if (caughtSignal != 0) {
        // Closed down cleanly; still end as the signal asked, so that whoever
        // started the controller sees it was stopped, not that it quit.
        std::signal(caughtSignal, SIG_DFL);
        std::raise(caughtSignal);
    }
    return exitCode;
}
