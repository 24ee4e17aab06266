#pragma once
// Runs the real PLINTH process with simulated hardware: tmcl-sim on COM2,
// pseudo-terminals for COM1 and COM3, the simulated board, the headless
// display dumping its frame (or a window on a given X server), and a
// private zentra.conf with free ports.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WirePackets.h"
#include "ChildProcess.h"
#include "TmclSimProcess.h"
#include "plinth/platform/serial/PseudoTerminal.h"

namespace plinthtest {

struct RigOptions {
    int screensaverSeconds = 600;
    bool startPicture = true;
    bool pictureVolume = true;             // the picture folder exists (without it, no picture either)
    bool usbPort = true;                   // COM3 exists
    std::string usbPath;                   // COM3 is this tty; empty: a pseudo-terminal of the rig
    bool consolePort = true;               // COM1 exists
    bool motorPort = true;                 // COM2 exists
    bool configWritable = true;            // onboard flash folder exists
    bool writeConfig = true;               // zentra.conf is there at start
    std::vector<std::string> simOptions;   // tmcl-sim options
    std::vector<std::string> configLines;  // further zentra.conf lines (a later line wins)
    int stateFolderMode = 0;               // the state folder exists with this mode at start (0: it does not)
    int stateFolderOwner = -1;             // and belongs to this user (-1: the test's own)
    bool supervised = false;               // run under the demo's supervisor, as run.sh does
    bool restartPeer = false;              // supervised, with its restart peer on restartPort()
    // Supervised as a user without the machine's privileges (a user
    // namespace of its own, the test's ids mapped to themselves), as run.sh
    // runs for a developer: an exclusive terminal is closed to it.
    bool withoutPrivileges = false;
    // The inner display as an SDL window on this X display (":N"); empty:
    // the headless display, its frame dumped to framePath().
    std::string windowOn;
    // SDL_VIDEODRIVER for the window; empty: SDL is left to choose.
    std::string videoDriver = "x11";
    // XAUTHORITY for the window: by default no other server's credentials.
    std::string xauthority = "/dev/null";
    // DBUS_SESSION_BUS_ADDRESS: by default no session bus.
    std::string sessionBus = "disabled:";
    // WAYLAND_DISPLAY: by default no compositor.
    std::string waylandDisplay;
    // What stands beside PLINTH as its probe of the X server. Other than
    // Built, PLINTH runs from a copy of its program in a folder of the
    // rig's own, as a faulty install would leave it.
    enum class Probe {
        Built,          // the build's plinth-xprobe, PLINTH run where it was built
        Missing,        // none
        NotExecutable,  // the build's, without its execute bits
        LetsInAlways,   // one that says "let in" without asking the server
        SlowToStart,    // the build's, after some 3 s of work of its own (runnable all along)
        Installed,      // the build's, none beside PLINTH but in ../libexec/plinth/, as the package puts it
    };
    Probe probe = Probe::Built;
    // Further variables of PLINTH's environment ("NAME=VALUE"), none of them
    // one the rig sets itself.
    std::vector<std::string> environment;
    // PLINTH's standard error (the rig's log) is named by JOURNAL_STREAM, as
    // the journal's stream is for a service.
    bool journalStream = false;
    // The state folder's name (PLINTH_STATE_DIR) in the rig's folder.
    std::string stateFolderName = "state";
};

// One line of the simulated board's transcript (PLINTH_I2C=sim:FILE).
struct BusLine {
    long long us = 0;  // since the bus was opened
    char kind = '?';   // W register write, R register read, B bytes
    std::uint8_t address = 0;
    int reg = -1;  // -1 for B
    std::vector<std::uint8_t> bytes;
    bool ack = false;
    bool is(char k, std::uint8_t a, int r) const { return kind == k && address == a && reg == r; }
};

class PlinthRig {
public:
    explicit PlinthRig(RigOptions options = {});
    ~PlinthRig();  // kills a PLINTH still running
    PlinthRig(const PlinthRig&) = delete;
    PlinthRig& operator=(const PlinthRig&) = delete;

    bool start();
    bool running();
    // Exit status within timeoutMs, or -1 (still running, or killed by a signal).
    int waitExit(int timeoutMs = 20000);

    // PLINTH's start-up ended because the motor module did not answer its
    // version query within PLINTH's bound, while the test had not silenced
    // the simulated module: the machine held up the simulator (or PLINTH)
    // beyond the bound. Every wait of the rig for PLINTH (waitExit,
    // waitForLog, connectNormal, connectTransfer) that meets it fails the
    // test with "PLINTH's start-up ended: the motor module did not answer"
    // and returns at once, so that the failure names the rig's missed
    // bound, not what the test waited for.
    bool motorModuleMissedTheBound() const;
    // The signal that ended the process, 0 when none did (yet).
    int endSignal() const { return child_.exitSignal(); }
    void signal(int sig) const { child_.signal(sig); }
    // The process started: PLINTH, or its supervisor.
    pid_t pid() const { return child_.pid(); }

    std::string log() const;  // everything PLINTH wrote to stderr
    bool waitForLog(const std::string& text, int timeoutMs = 10000) const;
    std::size_t countInLog(const std::string& text) const;

    // A TCP client of the normal or transfer port, retried until PLINTH
    // listens; -1 when it never did.
    int connectNormal(int timeoutMs = 10000) const { return connectWhileItStarts(normalPort_, timeoutMs); }
    int connectTransfer(int timeoutMs = 10000) const { return connectWhileItStarts(transferPort_, timeoutMs); }
    static int connectTo(std::uint16_t port, int timeoutMs);

    tmclsim::TmclSimProcess& sim() { return *sim_; }
    // Every transfer on the simulated board's bus so far, in order.
    std::vector<BusLine> busRecord() const;

    // The far end of the console and the USB link goes away (cable pulled).
    void hangUpSerialLines() {
        console_.reset();
        usb_.reset();
    }
    // CPU time PLINTH has used so far, in clock ticks (-1 when unknown).
    long cpuTicks() const;
    // Time PLINTH's threads have spent ready to run but waiting for a CPU,
    // summed, in microseconds (-1 when the kernel does not tell): how long
    // a busy machine has held it up.
    long long cpuWaitUs() const;

    plinth::serialline::PseudoTerminal& console() { return *console_; }
    plinth::serialline::PseudoTerminal& usb() { return *usb_; }
    int usbFd() const { return usb_->masterFd(); }

    std::uint16_t normalPort() const { return normalPort_; }
    std::uint16_t restartPort() const { return restartPort_; }
    std::uint16_t transferPort() const { return transferPort_; }
    std::string volumeFolder() const { return root_.file("volume"); }
    std::string pictureFolder() const { return root_.file("volume/Images"); }
    std::string stateFolder() const { return root_.file(options_.stateFolderName); }
    // False when stateFolderOwner could not be applied (not running as root).
    bool stateFolderOwned() const { return !stateFolderRefused_; }
    std::string stateFile(const std::string& name) const { return stateFolder() + "/" + name; }
    std::string framePath() const { return root_.file("frame.png"); }
    std::string configPath() const { return root_.file("flash/zentra.conf"); }
    // What a serial port the options leave out is set to: a path with nothing there.
    std::string missingDevicePath() const { return root_.file("no-such-device"); }

private:
    int connectWhileItStarts(std::uint16_t port, int timeoutMs) const;
    // The PLINTH program to run, with the probe the options ask for beside
    // it; empty when it could not be put in place.
    std::string installedPlinth() const;
    // True, after failing the test once with what the log says, when the
    // log shows the missed bound.
    bool failedOnTheMissedBound(const std::string& log) const;

    RigOptions options_;
    linktest::TempDir root_;
    std::unique_ptr<tmclsim::TmclSimProcess> sim_;
    std::unique_ptr<plinth::serialline::PseudoTerminal> console_;
    std::unique_ptr<plinth::serialline::PseudoTerminal> usb_;
    std::uint16_t normalPort_ = 0;
    std::uint16_t transferPort_ = 0;
    std::uint16_t restartPort_ = 0;
    testsupport::ChildProcess child_;
    bool stateFolderRefused_ = false;      // the folder could not be given to its owner
    bool moduleFaultedByTheTest_ = false;  // a --fault= option at the simulator's start
    mutable bool missedBoundTold_ = false;
};

// Pictures of the rig: solid colours and a four-quadrant test picture.
struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
constexpr Rgb kStartColour{10, 20, 30};
constexpr Rgb kScreensaverColour{1, 2, 3};
bool writeSolidPng(const std::string& path, int width, int height, Rgb colour);
// width x height, quadrants red, green, blue, white (top-left first).
bool writeQuadrantPng(const std::string& path, int width, int height);
Rgb quadrantColour(int x, int y, int width, int height);

// The dumped frame: 800 x 600 RGB, empty when it cannot be read.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const;
};
Frame readFrame(const std::string& path);
// Waits until the dumped frame has colour at (x, y).
bool waitForFramePixel(const std::string& path, int x, int y, Rgb colour, int timeoutMs = 10000);

// Whether a terminal is still claimed exclusively (TIOCEXCL), as a PLINTH
// that ended without its shut-down leaves it.
bool heldExclusively(const std::string& path);

// A request and the answer words that follow it on fd.
std::vector<std::string> exchange(int fd, const linktest::Bytes& request, int answers);

}  // namespace plinthtest
