/*
 * Runs the PLINTH program as a child process against simulated hardware and lets a test watch it
 * from outside, through its log, sockets, display frames, I2C record and /proc entries. The
 * constructor prepares folders, ports, config, pictures, simulator and pseudo terminals; start()
 * then turns them into an environment and a command line and launches the child. The waiting
 * methods poll until a steady-clock deadline, and those that follow the log share one check for an
 * unanswered motor version query, which ends the wait early and is reported as a test failure
 * once. The free functions write test pictures, read dumped frames back, probe a terminal's
 * exclusive mode and exchange packets.
 */
#include "PlinthRig.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "plinth/display/PngDecoder.h"
#include "plinth/platform/process/Processes.h"
#include "plinth/png/PngWriter.h"

namespace plinthtest {
namespace {

using Clock = std::chrono::steady_clock;

// The line PLINTH's start-up ends on when the version reply does not come.
constexpr char kVersionUnanswered[] = "[PLINTH] The motor module did not answer the version query";

}  // namespace

PlinthRig::PlinthRig(RigOptions options) : options_(std::move(options)) {
    if (options_.pictureVolume) {
        ::mkdir(root_.file("volume").c_str(), 0700);
        ::mkdir(pictureFolder().c_str(), 0700);
    }
    if (options_.configWritable) ::mkdir(root_.file("flash").c_str(), 0700);
    // The ports are settled before the config file is written, because their numbers go into it.
    // Separate requests may yield the same number, so a clash is drawn again.
    normalPort_ = linktest::freeLoopbackPort();
    transferPort_ = linktest::freeLoopbackPort();
    while (transferPort_ == normalPort_) transferPort_ = linktest::freeLoopbackPort();
    // The peer's arguments are passed through the supervisor script, so asking for a peer turns
    // supervision on. Its port must differ from both of PLINTH's.
    if (options_.restartPeer) {
        options_.supervised = true;
        restartPort_ = linktest::freeLoopbackPort();
        while (restartPort_ == normalPort_ || restartPort_ == transferPort_)
            restartPort_ = linktest::freeLoopbackPort();
    }
    // Needs configWritable as well, since that option is what creates the flash folder above.
    if (options_.writeConfig && options_.configWritable) {
        std::ofstream conf(configPath());
        conf << "portnormal = " << normalPort_ << "\n"
             << "porttransfer = " << transferPort_ << "\n"
             << "secondsBeforeScreensaverAutostart = " << options_.screensaverSeconds << "\n";
        for (const std::string& line : options_.configLines) conf << line << "\n";
    }
    // Mode 0 means that no state folder is made, though PLINTH is still given its path. The
    // separate chmod sets the exact mode, because the umask can take bits away from the one given
    // to mkdir.
    if (options_.stateFolderMode != 0) {
        ::mkdir(stateFolder().c_str(), 0700);
        ::chmod(stateFolder().c_str(), static_cast<mode_t>(options_.stateFolderMode));
        // A negative owner leaves the folder with the user running the test. Giving it away
        // normally takes privileges, so a refusal is recorded in stateFolderRefused_ instead of
        // ending the set-up. The chmod comes first because a process without privileges may not
        // change the mode of a folder it no longer owns.
        if (options_.stateFolderOwner >= 0) {
            const auto owner = static_cast<uid_t>(options_.stateFolderOwner);
            if (::chown(stateFolder().c_str(), owner, static_cast<gid_t>(owner)) != 0) stateFolderRefused_ = true;
        }
    }
    // The start picture and the screensaver are each one solid colour, so a single pixel of a
    // frame can tell them apart.
    if (options_.pictureVolume) {
        if (options_.startPicture) writeSolidPng(pictureFolder() + "/start.png", 800, 600, kStartColour);
        writeSolidPng(pictureFolder() + "/screensaver.png", 800, 600, kScreensaverColour);
        writeQuadrantPng(pictureFolder() + "/quadrants.png", 400, 300);
    }
    // Remembers that the test itself asked for a simulator fault; an unanswered version query is
    // then expected and not reported as a failure. The explicit "--fault=none" does not count as
    // one.
    for (const std::string& o : options_.simOptions)
        moduleFaultedByTheTest_ = moduleFaultedByTheTest_ || (o.rfind("--fault=", 0) == 0 && o != "--fault=none");
    // sim_ stays null without a motor port, so each use of it has to be guarded by motorPort, as
    // in start().
    if (options_.motorPort) sim_ = std::make_unique<tmclsim::TmclSimProcess>(options_.simOptions);
    console_ = std::make_unique<plinth::serialline::PseudoTerminal>();
    usb_ = std::make_unique<plinth::serialline::PseudoTerminal>();
}

// The child is killed as a whole group: under the supervisor, PLINTH is its child.
PlinthRig::~PlinthRig() = default;

// Returns false before launching anything if the simulator is not up, the log file cannot be made
// or the binary cannot be laid out. Nothing here waits for PLINTH to listen;
// connectWhileItStarts() and waitForLog() are there for that.
bool PlinthRig::start() {
    if (options_.motorPort && (!sim_ || !sim_->ok())) return false;
    // Stands in for each serial port that the options switch off, so PLINTH gets a path for all
    // three in every case.
    const std::string missing = missingDevicePath();
    std::vector<std::string> display = {"PLINTH_DISPLAY=headless", "PLINTH_DISPLAY_DUMP=" + framePath()};
    if (!options_.windowOn.empty()) {
        // SDL on that X server alone: no Wayland, no other server's
        // credentials, and no session bus for libdbus to start through it.
        display = {"PLINTH_DISPLAY=window",
                   "DISPLAY=" + options_.windowOn,
                   "SDL_VIDEODRIVER=" + options_.videoDriver,
                   "WAYLAND_DISPLAY=" + options_.waylandDisplay,
                   "XAUTHORITY=" + options_.xauthority,
                   "DBUS_SESSION_BUS_ADDRESS=" + options_.sessionBus};
    }
    // For COM3, a port switched off gets the missing path, an empty usbPath gets the rig's own
    // pseudo terminal, and otherwise the test's path is used. The listening address has to be
    // loopback because connectTo() only tries that one.
    std::vector<std::string> overrides = {
        "PLINTH_ONBOARD_FLASH=" + root_.file("flash"),
        "PLINTH_MOUNTED_VOLUME=" + root_.file("volume"),
        "PLINTH_STATE_DIR=" + stateFolder(),
        "PLINTH_COM1=" + (options_.consolePort ? console_->path() : missing),
        "PLINTH_COM2=" + (options_.motorPort ? sim_->devicePath() : missing),
        "PLINTH_COM3=" + (!options_.usbPort          ? missing
                          : options_.usbPath.empty() ? usb_->path()
                                                     : options_.usbPath),
        "PLINTH_I2C=sim:" + root_.file("i2c.log"),
        "PLINTH_LISTEN=127.0.0.1",
    };
    overrides.insert(overrides.end(), display.begin(), display.end());
    overrides.insert(overrides.end(), options_.environment.begin(), options_.environment.end());
    if (options_.journalStream) {
        // The log file, made before PLINTH opens it (its open keeps the
        // inode), named as the journal names the stream it gives a service.
        const std::string logPath = root_.file("plinth.log");
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        struct stat status {};
        // Only the file's identity is needed, so the descriptor is closed before the result is
        // looked at and a failed fstat leaks nothing.
        const bool known = fd >= 0 && ::fstat(fd, &status) == 0;
        if (fd >= 0) ::close(fd);
        if (!known) return false;
        // The form is device, colon, inode in decimal: device 2049 and inode 77 give "2049:77". It
        // matches only as long as the child's output goes to this same file, which run.logFile
        // names below.
        overrides.push_back("JOURNAL_STREAM=" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino));
    }
    testsupport::ChildProcess::Options run;
    // This process's environment without PLINTH's own variables and what a
    // service manager hands its service (a test run under one, such as a CI
    // job that is a systemd unit, must not hand that on), with the
    // overrides in place of what they name.
    run.environment = testsupport::ChildEnvironment::inherited()
                          .unsetStartingWith("PLINTH_")
                          .unset("NOTIFY_SOCKET")
                          .unset("WATCHDOG_USEC")
                          .unset("WATCHDOG_PID")
                          .unset("JOURNAL_STREAM")
                          .set(overrides);
    const std::string plinth = installedPlinth();
    if (plinth.empty()) return false;
    run.argv = {plinth};
    if (options_.supervised) run.argv = {"/bin/bash", PLINTH_SUPERVISOR, "--tty-release", TTY_RELEASE_BINARY, plinth};
    // Replaces the plain supervised command set just above, so it has to come after it.
    if (options_.restartPeer)
        run.argv = {"/bin/bash",         PLINTH_SUPERVISOR,  "--restart-peer",
                    RESTART_PEER_BINARY, "--restart-listen", "127.0.0.1:" + std::to_string(restartPort_),
                    "--tty-release",     TTY_RELEASE_BINARY, plinth};
    // Put in front of the finished command, so that a supervisor, if there is one, runs inside the
    // new user namespace too. The user id stays the same there, but privileges over the system
    // outside are gone.
    if (options_.withoutPrivileges) run.argv.insert(run.argv.begin(), {"/usr/bin/unshare", "--map-current-user"});
    run.logFile = root_.file("plinth.log");
    // As run.sh and the device's unit run it: a session of its own, whose
    // share of the CPU does not wait behind the test's other processes.
    run.ownSession = true;
    // SIGKILL cannot be caught or ignored, so a PLINTH that hangs cannot hold up the end of a
    // test.
    run.stopSignal = SIGKILL;
    return child_.start(run);
}

// Returns the path to run, or an empty string if the layout could not be made, which start() turns
// into its own failure. Built runs the binary where it lies; the other cases copy it into a bin
// folder under the rig's root and differ in what they put where the probe is looked for.
std::string PlinthRig::installedPlinth() const {
    using Probe = RigOptions::Probe;
    if (options_.probe == Probe::Built) return PLINTH_BINARY;
    namespace fs = std::filesystem;
    const fs::path folder = root_.file("bin");
    const fs::path plinth = folder / "PLINTH";
    const fs::path probe = folder / "plinth-xprobe";
    std::error_code error;
    fs::create_directories(folder, error);
    // A copy: PLINTH finds its probe beside the file it runs from, which a
    // link would not change.
    if (error || !fs::copy_file(PLINTH_BINARY, plinth, fs::copy_options::overwrite_existing, error)) return {};
    switch (options_.probe) {
    case Probe::Built:
    case Probe::Missing: break;
    case Probe::NotExecutable:
        if (!fs::copy_file(XPROBE_BINARY, probe, error)) return {};
        // The mode becomes 0640. With no execute bit at all, even root cannot run the file.
        fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, error);
        break;
    case Probe::SlowToStart: {
        // Busy without a child (a child's wait would be a sleep): the
        // monotonic clock's hundredths, read again and again.
        const fs::path real = folder / "plinth-xprobe.real";
        // The real probe goes under another name, because the delaying script takes the name that
        // PLINTH looks for.
        if (!fs::copy_file(XPROBE_BINARY, real, fs::copy_options::overwrite_existing, error)) return {};
        std::ofstream script(probe);
        // The scripts' clock since boot (own-traps.sh's read_clock), 3 s.
        const std::string rules = fs::path(PLINTH_SUPERVISOR).parent_path() / "own-traps.sh";
        // The difference is in microseconds, so 3000000 is the 3 s. The final exec replaces the
        // shell with the real probe, which so keeps the process id and the open streams that
        // PLINTH set up.
        script << "#!/bin/bash\nsource '" << rules
               << "'\nread_clock\nstart=$now\n"
                  "while read_clock && ((now - start < 3000000)); do :; done\n"
                  "exec '"
               << real.string() << "'\n";
        // Closing flushes the text, so a failed write may show only now; the stream is therefore
        // tested after this.
        script.close();
        fs::permissions(probe, fs::perms::owner_all, error);
        if (!script) return {};
        break;
    }
    case Probe::Installed: {
        // Here the probe lies in libexec/plinth, a sibling of the bin folder, and nothing is put
        // beside the binary.
        const fs::path helpers = fs::path(root_.file("libexec")) / "plinth";
        fs::create_directories(helpers, error);
        if (error || !fs::copy_file(XPROBE_BINARY, helpers / "plinth-xprobe", error)) return {};
        break;
    }
    case Probe::LetsInAlways: {
        std::ofstream script(probe);
        // The script answers 0 at once, then cat swallows its input until the other end closes it,
        // so a writer meets no broken pipe.
        script << "#!/bin/sh\necho 0\nexec cat >/dev/null 2>&1\n";
        script.close();
        fs::permissions(probe, fs::perms::owner_all, error);
        if (!script) return {};
        break;
    }
    }
    // Catches an error left by the last permissions call, which the cases above do not look at
    // themselves.
    return error ? std::string() : plinth.string();
}

// User and system time together, in clock ticks, or -1 if the process could not be read. It covers
// the launched process alone: in a supervised rig that is the supervisor's shell, not PLINTH.
long PlinthRig::cpuTicks() const {
    const plinth::platform::ProcessStat s = plinth::platform::statOf(child_.pid());
    if (s.state == 0) return -1;
    return static_cast<long>(s.userTicks + s.systemTicks);
}

// Sums the run-queue wait of all threads and turns nanoseconds into microseconds: two threads with
// 1500000 and 700000 ns give 2200. The result is -1, not 0, when no thread could be read, so a
// missing process is not taken for one that never waited.
long long PlinthRig::cpuWaitUs() const {
    const std::string tasks = "/proc/" + std::to_string(child_.pid()) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    long long waitNs = 0;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        // schedstat: time on the CPU, time waiting on a run queue (both ns),
        // time slices. A thread that ended meanwhile is skipped.
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long runNs = 0, queuedNs = 0;
        if (in >> runNs >> queuedNs) {
            waitNs += queuedNs;
            any = true;
        }
    }
    ::closedir(dir);
    return any ? waitNs / 1000 : -1;
}

// Reads each line as time, kind, address, register, data bytes and a closing ack or nack, with
// address, register and bytes in hex. After the kind, "3c 01 ff ack" gives address 60, register 1,
// one byte 255 and ack true. A "-" for the register becomes -1.
std::vector<BusLine> PlinthRig::busRecord() const {
    std::vector<BusLine> lines;
    std::ifstream in(root_.file("i2c.log"));
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        BusLine line;
        std::string address, reg, word;
        if (!(fields >> line.us >> line.kind >> address >> reg)) break;  // a line still being written
        line.address = static_cast<std::uint8_t>(std::stoul(address, nullptr, 16));
        line.reg = reg == "-" ? -1 : static_cast<int>(std::stoul(reg, nullptr, 16));
        bool complete = false;
        while (fields >> word) {
            if (word == "ack" || word == "nack") {
                line.ack = word == "ack";
                complete = true;
                break;
            }
            line.bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        }
        // A line without its closing word may have been cut inside a byte, so it is dropped and
        // reading stops; the result holds complete lines only.
        if (!complete) break;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool PlinthRig::running() { return child_.running(); }

// The log is looked at after the wait, so that an exit caused by the missed bound is reported as
// such and not just as an odd status.
int PlinthRig::waitExit(int timeoutMs) {
    const int status = child_.waitExit(timeoutMs);
    failedOnTheMissedBound(log());
    return status;
}

// Asks the same question as failedOnTheMissedBound() but adds no test failure.
bool PlinthRig::motorModuleMissedTheBound() const {
    return !moduleFaultedByTheTest_ && log().find(kVersionUnanswered) != std::string::npos;
}

// Takes the log text from the caller, so a polling loop judges the same snapshot it has just
// searched. It returns true on every call once the line is there, but missedBoundTold_ keeps the
// failure to a single report.
bool PlinthRig::failedOnTheMissedBound(const std::string& log) const {
    if (moduleFaultedByTheTest_ || log.find(kVersionUnanswered) == std::string::npos) return false;
    if (!missedBoundTold_) {
        missedBoundTold_ = true;
        ADD_FAILURE() << "PLINTH's start-up ended: the motor module did not answer its version query within "
                         "PLINTH's bound, and nothing of the test silenced the simulator: the machine held up "
                         "tmcl-sim or PLINTH for longer than the bound. PLINTH's log:\n"
                      << log;
    }
    return true;
}

std::string PlinthRig::log() const {
    std::ifstream in(root_.file("plinth.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PlinthRig::waitForLog(const std::string& text, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::string all = log();
        if (all.find(text) != std::string::npos) return true;
        // Checked after the search, so text that did arrive counts even if the bound was missed or
        // the time is up. With a timeout of 0 the log is still searched once.
        if (failedOnTheMissedBound(all) || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::size_t PlinthRig::countInLog(const std::string& text) const {
    const std::string all = log();
    std::size_t count = 0;
    // Moves on by one character after each hit, so overlapping hits count: "aa" is found twice in
    // "aaa".
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
}

// Returns a connected descriptor that the caller must close, or -1. Each try uses a new socket,
// since one whose connect failed cannot be relied on for another. With a timeout of 0 no try is
// made.
int PlinthRig::connectTo(std::uint16_t port, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return s;
        ::close(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Tried in short turns, each followed by a look at PLINTH's log.
int PlinthRig::connectWhileItStarts(std::uint16_t port, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Keeps each turn between 1 and 100 ms: 250 ms left gives 100, 40 gives 40, and a deadline
        // already passed gives 1, because connectTo() would not try at all with 0.
        const int s = connectTo(port, static_cast<int>(std::min<long long>(std::max<long long>(left, 1), 100)));
        if (s >= 0) return s;
        if (failedOnTheMissedBound(log()) || Clock::now() >= deadline) return -1;
    }
}

bool writeSolidPng(const std::string& path, int width, int height, Rgb colour) {
    // The cast on the first factor makes the whole product a size_t, so a large picture does not
    // overflow int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = colour.r;
        rgb[i + 1] = colour.g;
        rgb[i + 2] = colour.b;
    }
    return plinth::writePngRgb(path, rgb.data(), width, height);
}

Rgb quadrantColour(int x, int y, int width, int height) {
    static const Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The lower half adds 2 and the right half adds 1. In a 400 by 300 picture, (250, 100) gives
    // index 1, green, and (10, 150) gives index 2, blue, as the middle row belongs to the lower
    // half.
    return colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

bool writeQuadrantPng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Takes the colour from the function that tests can call too, so the expected and the
            // drawn pixel cannot drift apart.
            const Rgb c = quadrantColour(x, y, width, height);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return plinth::writePngRgb(path, rgb.data(), width, height);
}

// Does not check the range: x and y must lie inside the frame, and an empty frame has no valid
// pixel.
Rgb Frame::at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

// A file that cannot be decoded gives a default Frame, not an error. The decoded pixels have four
// bytes each, and the copy drops the fourth, alpha.
Frame readFrame(const std::string& path) {
    plinth::RgbaImage image;
    Frame frame;
    if (!plinth::decodePng(path, image)) return frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        frame.rgb.insert(frame.rgb.end(), image.pixels.begin() + i, image.pixels.begin() + i + 3);
    return frame;
}

bool waitForFramePixel(const std::string& path, int x, int y, Rgb colour, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Frame frame = readFrame(path);
        // The size is tested before at() is called, which also covers a frame that could not be
        // read. Such a frame counts as not there yet and is read again until the deadline.
        if (frame.width > x && frame.height > y && frame.at(x, y) == colour) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// An exclusive terminal refuses a further open with EBUSY, but not to a privileged process. If the
// open succeeds, the flag itself is therefore asked for. O_NOCTTY keeps the terminal from becoming
// this process's controlling one.
bool heldExclusively(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int exclusive = 0;
    const bool known = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    ::close(fd);
    return known && exclusive != 0;
}

// Returns fewer words than asked for when the write fails or an answer is not ok, so comparing the
// whole vector with the expected one catches those cases too.
std::vector<std::string> exchange(int fd, const linktest::Bytes& request, int answers) {
    std::vector<std::string> words;
    if (!linktest::writeBytes(fd, request)) return words;
    for (int i = 0; i < answers; ++i) {
        const linktest::Answer a = linktest::readAnswer(fd, 20000);
        if (!a.ok) break;
        words.push_back(a.command);
    }
    return words;
}

}  // namespace plinthtest
