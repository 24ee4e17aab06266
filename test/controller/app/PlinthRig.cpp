#include "PlinthRig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "display/PngDecoder.h"
#include "png/PngWriter.h"

extern char** environ;

namespace plinthtest {
namespace {

using Clock = std::chrono::steady_clock;

std::uint16_t freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
}

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("PLINTH_", 0) != 0) out.push_back(entry);
    }
    out.insert(out.end(), overrides.begin(), overrides.end());
    return out;
}

}  // namespace

PlinthRig::PlinthRig(RigOptions options) : options_(std::move(options)) {
    ::mkdir(root_.file("volume").c_str(), 0700);
    ::mkdir(pictureFolder().c_str(), 0700);
    if (options_.configWritable) ::mkdir(root_.file("flash").c_str(), 0700);
    normalPort_ = freePort();
    transferPort_ = freePort();
    while (transferPort_ == normalPort_) transferPort_ = freePort();
    if (options_.writeConfig && options_.configWritable) {
        std::ofstream conf(configPath());
        conf << "portnormal = " << normalPort_ << "\n"
             << "porttransfer = " << transferPort_ << "\n"
             << "secondsBeforeScreensaverAutostart = " << options_.screensaverSeconds << "\n";
    }
    if (options_.startPicture) writeSolidPng(pictureFolder() + "/start.png", 800, 600, kStartColour);
    writeSolidPng(pictureFolder() + "/screensaver.png", 800, 600, kScreensaverColour);
    writeQuadrantPng(pictureFolder() + "/quadrants.png", 400, 300);
    if (options_.motorPort) sim_ = std::make_unique<tmclsim::TmclSimProcess>(options_.simOptions);
    console_ = std::make_unique<plinth::serialline::PseudoTerminal>();
    usb_ = std::make_unique<plinth::serialline::PseudoTerminal>();
}

PlinthRig::~PlinthRig() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool PlinthRig::start() {
    if (options_.motorPort && (!sim_ || !sim_->ok())) return false;
    const std::string missing = root_.file("no-such-device");
    const std::vector<std::string> env = environmentWith({
        "PLINTH_ONBOARD_FLASH=" + root_.file("flash"),
        "PLINTH_MOUNTED_VOLUME=" + root_.file("volume"),
        "PLINTH_STATE_DIR=" + root_.file("state"),
        "PLINTH_COM1=" + (options_.consolePort ? console_->path() : missing),
        "PLINTH_COM2=" + (options_.motorPort ? sim_->devicePath() : missing),
        "PLINTH_COM3=" + (!options_.usbPort ? missing : options_.usbPath.empty() ? usb_->path() : options_.usbPath),
        "PLINTH_I2C=sim",
        "PLINTH_DISPLAY=headless",
        "PLINTH_DISPLAY_DUMP=" + framePath(),
        "PLINTH_LISTEN=127.0.0.1",
    });
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string binary = PLINTH_BINARY;
    const std::string logPath = root_.file("plinth.log");
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};

    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    return true;
}

bool PlinthRig::running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 256;
        return false;
    }
    return true;
}

int PlinthRig::waitExit(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (status_ < 0 || status_ > 255) return -1;
    return status_;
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
        if (log().find(text) != std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::size_t PlinthRig::countInLog(const std::string& text) const {
    const std::string all = log();
    std::size_t count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
}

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

bool writeSolidPng(const std::string& path, int width, int height, Rgb colour) {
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
    return colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

bool writeQuadrantPng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = quadrantColour(x, y, width, height);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return plinth::writePngRgb(path, rgb.data(), width, height);
}

Rgb Frame::at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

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
        if (frame.width > x && frame.height > y && frame.at(x, y) == colour) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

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
