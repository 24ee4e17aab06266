/*
 * Brings up PLINTH, a private X screen and the exam program, and tells by PLINTH's log and its
 * dumped frame which picture is on the display. startPlinth has to come before whatever reaches
 * into the rig it makes: startExam takes the restart port from there, and the display from the
 * screen. File names flow from the log through picturesInLog; expectedFrame paints the named file
 * anew and keeps it in frames_, and the dumped frame is compared with that byte by byte. The exam
 * program's folder, runtime folder and log share one temporary folder.
 */
#include "Device.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "PrivateXServer.h"
#include "plinth/display/PaddedBitmap.h"
#include "plinth/display/PngDecoder.h"
#include "plinth/log/QuotedText.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr std::uint16_t kCommandPort = 3490;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

plinthtest::RigOptions deviceOptions() {
    plinthtest::RigOptions options;
    // The exam program knows only the device's port; a later line wins.
    options.configLines = {"portnormal = 3490"};
    options.screensaverSeconds = 3600;
    // As on the device: a PLINTH that ends is started again on the exam
    // program's restart request.
    options.restartPeer = true;
    return options;
}

}  // namespace

Device::Device(BuildPlaces places) : places_(std::move(places)) {}

Device::~Device() {
    // The exam program goes first, so that its link does not see PLINTH end.
    stopExam();
}

void Device::stopExam() {
    // 15 is SIGTERM, with 10 s to end. A fresh object then replaces the stopped one, so exam_ is
    // never null and startExam may follow.
    exam_->stop(15, 10000);
    exam_ = std::make_unique<testsupport::ChildProcess>();
}

bool Device::startPlinth() {
    plinth_ = std::make_unique<plinthtest::PlinthRig>(deviceOptions());
    std::error_code error;
    // A folder that cannot be opened gives no entries but sets error, which the return below turns
    // into false.
    for (const auto& entry : std::filesystem::directory_iterator(places_.pictures, error)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::copy_file(entry.path(), plinth_->pictureFolder() + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    return !error && plinth_->start();
}

bool Device::killPlinth() {
    // The rig's process is the supervisor, so PLINTH is looked up among its children. A pid of 0
    // or -1 must not reach kill, which would then signal many processes at once.
    const pid_t plinth = testsupport::childNamed(plinth_->pid(), "PLINTH");
    if (plinth <= 0 || ::kill(plinth, SIGKILL) != 0) return false;
    // This line comes from the supervisor, as SIGKILL leaves PLINTH no time to write one.
    return plinth_->waitForLog("PLINTH ended by signal 9: waiting for a restart request", 10000);
}

bool Device::waitForCommandPort(int timeoutMs) const {
    const int client = plinthtest::PlinthRig::connectTo(kCommandPort, timeoutMs);
    if (client < 0) return false;
    ::close(client);
    return true;
}

bool Device::prepareProgramFolder(const std::vector<std::string>& settingsLines) {
    const std::string program = folder_.file("program");
    std::error_code error;
    std::filesystem::create_directories(program, error);
    for (const char* folder : {"Languages", "Images"}) {
        // A second start finds the links of the first and keeps them.
        if (!std::filesystem::exists(program + "/" + folder))
            std::filesystem::create_directory_symlink(places_.programFolder + "/" + folder, program + "/" + folder,
                                                      error);
        if (error) return false;
    }
    {
        std::ofstream settings(program + "/Settings.ini", std::ios::trunc);
        std::istringstream sample(readText(places_.programFolder + "/Settings.ini"));
        // The sample's own printer section gives way to the report file.
        bool printerSection = false;
        for (std::string line; std::getline(sample, line);) {
            // Each header decides anew: [printer] turns the copying off and the next line with a
            // leading bracket turns it on again, so the section can go from the middle of the
            // file.
            if (!line.empty() && line[0] == '[') printerSection = line.rfind("[printer]", 0) == 0;
            if (!printerSection) settings << line << "\n";
        }
        settings << "\n[printer]\npdf=" << reportPath() << "\n";
        // These lines follow the [printer] section, so one meant for another section needs that
        // section's header before it.
        for (const std::string& line : settingsLines) settings << line << "\n";
        if (!settings) return false;
    }
    return true;
}

bool Device::startExam(const std::string& templatePath, const std::vector<std::string>& settingsLines) {
    if (!prepareProgramFolder(settingsLines)) return false;
    const std::string program = folder_.file("program");
    // A temporary and runtime folder of its own: its single-instance socket
    // meets no other exam program on this machine.
    const std::string runtime = folder_.file("runtime");
    ::mkdir(runtime.c_str(), 0700);
    ::chmod(runtime.c_str(), 0700);
    testsupport::ChildProcess::Options run;
    // Blanks in the path become bars: /tmp/my exam.xml is passed as /tmp/my|exam.xml.
    std::string argument = templatePath;
    for (char& c : argument)
        if (c == ' ') c = '|';
    run.argv = {places_.examProgram, argument};
    std::vector<std::string> variables = {"DISPLAY=" + screen_.display(), "QT_QPA_PLATFORM=xcb",
                                          "MIRELTA_EXAM_FOLDER=" + program, "TMPDIR=" + runtime,
                                          "XDG_RUNTIME_DIR=" + runtime,
                                          // The device's ports, the restart peer's where the rig has it.
                                          "MIRELTA_EXAM_PORTS=3490," + std::to_string(plinth_->restartPort()) + ",3596",
                                          // Its log lines with their time since its start.
                                          "QT_MESSAGE_PATTERN=%{time process} %{message}"};
    if (const std::string asan = testsupport::PrivateXServer::clientAsanOptions(); !asan.empty())
        variables.push_back("ASAN_OPTIONS=" + asan);
    run.environment = testsupport::ChildEnvironment::inherited().unset("WAYLAND_DISPLAY").set(variables);
    run.logFile = folder_.file("exam.log");
    return exam_->start(run);
}

// Waits in slices of 500 ms, so that an ended program is noticed soon and not at the deadline. The
// deadline is checked after a slice, so the wait can run over by about that much.
bool Device::waitForMainWindow(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (exam_->running()) {
        if (screen_.waitForWindow("Mirelta_Exam", 500)) return true;
        if (Clock::now() >= deadline) return false;
    }
    return false;
}

std::string Device::examLog() const { return readText(folder_.file("exam.log")); }

std::vector<std::string> Device::picturesLoaded() const { return picturesInLog(plinth_->log()); }

// Takes what stands between the mark and a closing bracket at the line's end: "[PLINTH] filename
// (/pics/a.png)" gives "a.png". A name without a slash stays whole, as npos + 1 is 0.
std::vector<std::string> picturesInLog(const std::string& log) {
    std::vector<std::string> names;
    const std::string mark = "[PLINTH] filename (";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        // The log ends its lines with LF alone.
        const std::size_t end = log.find(")\n", at);
        if (end == std::string::npos) break;  // a line still being written
        // The name is opened: the bytes it stands for, not the line's text.
        // A text that quoting never writes names no picture: it stays empty,
        // so that no frame matches it.
        const std::optional<std::string> path =
            plinth::unquotedText(log.substr(at + mark.size(), end - at - mark.size()));
        // An unreadable name still gets its entry, so that waitForNewPicture, which goes by the
        // count, sees that something was loaded.
        names.push_back(path ? path->substr(path->find_last_of("\\/") + 1) : std::string());
    }
    return names;
}

// The result is kept after the first call, a failure as well: a picture that could not be decoded
// stays empty and is not tried again. The reference stays valid, since a std::map does not move
// its entries when others are added.
const std::vector<std::uint8_t>& Device::expectedFrame(const std::string& picture) {
    auto found = frames_.find(picture);
    if (found != frames_.end()) return found->second;
    std::vector<std::uint8_t> rgb;
    plinth::PaddedBitmap bitmap;
    if (plinth::decodePngBitmap(plinth_->pictureFolder() + "/" + picture, bitmap)) {
        std::vector<std::uint8_t> bgr(std::size_t(kFrameWidth) * kFrameHeight * 3);
        plinth::tileBitmap(bitmap, bgr.data(), kFrameWidth, kFrameHeight, kFrameWidth * 3);
        rgb.resize(bgr.size());
        // The painted bytes are blue, green, red while the frame's are red, green, blue: 10, 20,
        // 30 becomes 30, 20, 10.
        for (std::size_t i = 0; i < bgr.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
    }
    return frames_.emplace(picture, std::move(rgb)).first->second;
}

bool Device::frameShows(const std::string& picture) {
    const std::vector<std::uint8_t>& expected = expectedFrame(picture);
    if (expected.empty()) return false;
    const plinthtest::Frame frame = plinthtest::readFrame(plinth_->framePath());
    return frame.width == kFrameWidth && frame.height == kFrameHeight && frame.rgb == expected;
}

std::string Device::frameAgainst(const std::string& picture) {
    const std::vector<std::uint8_t>& expected = expectedFrame(picture);
    const plinthtest::Frame frame = plinthtest::readFrame(plinth_->framePath());
    std::ostringstream text;
    text << "frame " << frame.width << " x " << frame.height << " against " << picture;
    if (expected.empty()) {
        text << " (cannot be read)";
    } else if (frame.rgb.size() == expected.size()) {
        // Counted by pixel: one with three wrong bytes counts once. A frame of another size gets
        // only its dimensions told.
        std::size_t differ = 0;
        for (std::size_t i = 0; i < expected.size(); i += 3)
            if (frame.rgb[i] != expected[i] || frame.rgb[i + 1] != expected[i + 1] ||
                frame.rgb[i + 2] != expected[i + 2])
                ++differ;
        text << ": " << differ << " of " << expected.size() / 3 << " pixels differ";
    }
    return text.str();
}

// With after at 3, a fourth name must be in the log, so an older picture still on the frame does
// not count. The log and the frame are read apart, so both are polled until they agree. One try is
// made even with a timeout of 0.
std::string Device::waitForNewPicture(std::size_t after, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::vector<std::string> loaded = picturesLoaded();
        if (loaded.size() > after && frameShows(loaded.back())) return loaded.back();
        if (Clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace e2e
