#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"

namespace plinth {
namespace {

constexpr int kHeaderWidth = 75;

std::string headerLine(const char* text, int column) {
    std::string line(kHeaderWidth, ' ');
    line.front() = '#';
    line.back() = '#';
    if (text) line.replace(static_cast<std::size_t>(column - 1), std::string(text).size(), text);
    return line + "\n";
}

std::string header() {
    struct Row {
        const char* text;
        int column;
    };
    static const Row rows[13] = {
        {nullptr, 0},
        {"Zentra", 21},
        {nullptr, 0},
        {"Configuration file", 17},
        {nullptr, 0},
        {"Entries are of form", 4},
        {"key = value", 4},
        {nullptr, 0},
        {"Empty lines and lines starting with hash character (#) are ignored.", 4},
        {nullptr, 0},
        {"Lines starting with a square bracket ([) are also ignored. They just", 4},
        {"improve readability - they represent beginning of a subsection.", 4},
        {nullptr, 0},
    };
    const std::string rule = std::string(kHeaderWidth, '#') + "\n";
    std::string text = rule;
    for (const Row& row : rows) text += headerLine(row.text, row.column);
    return text + rule + "\n";
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<std::size_t>(needed > 0 ? needed : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    va_end(args);
    return std::string(buffer.data(), buffer.size() - 1);
}

unsigned asWritten(int value) { return static_cast<unsigned>(value); }

std::string fileText(const ControllerConfig& c) {
    std::string t = header();
    t += format("[TCP/IP]\n\n# TCP/IP Port where the application listens for new connections\nportnormal = %u\n\n",
                asWritten(c.portnormal));
    t += format("# TCP/IP Port where the application listens for new pass through\nporttransfer = %u\n\n",
                asWritten(c.porttransfer));
    t += "[Motors]\n\n";
    t += format(
        "# Position-Offset (in Steps) of Height Motor when it hits the sensor\n"
        "motorHeightPositionOffset = %u\n\n",
        asWritten(c.motorHeightPositionOffset));
    t += format(
        "# Position-Offset (in Steps) of Display Motor when it hits the sensor\n"
        "motorDisplayPositionOffset = %u\n\n",
        asWritten(c.motorDisplayPositionOffset));
    t += format(
        "# Position-Offset (in Steps) of Filter Motor when it hits the sensor\n"
        "motorFilterPositionOffset = %u\n\n",
        asWritten(c.motorFilterPositionOffset));
    t += format("# Maximum (Peak-) current (in mA) of Height Motor\nmotorHeightMaximumCurrent = %u\n\n",
                asWritten(c.motorHeightMaximumCurrent));
    t += format("# Maximum (Peak-) current (in mA) of Display Motor\nmotorDisplayMaximumCurrent = %u\n\n",
                asWritten(c.motorDisplayMaximumCurrent));
    t += format("# Maximum (Peak-) current (in mA) of Filter Motor\nmotorFilterMaximumCurrent = %u\n\n",
                asWritten(c.motorFilterMaximumCurrent));
    t += format("# Standby (Peak-) current (in mA) of Height Motor\nmotorHeightStandbyCurrent = %u\n\n",
                asWritten(c.motorHeightStandbyCurrent));
    t += format("# Standby (Peak-) current (in mA) of Display Motor\nmotorDisplayStandbyCurrent = %u\n\n",
                asWritten(c.motorDisplayStandbyCurrent));
    t += format("# Standby (Peak-) current (in mA) of Filter Motor\nmotorFilterStandbyCurrent = %u\n\n",
                asWritten(c.motorFilterStandbyCurrent));
    t += "[Display]\n\n";
    t += format(
        "# Max distance between the mirror and the LCD-Display (in mm with max 2 Digits after comma)\n"
        "displayMaxDistance = %.2f\n\n",
        c.displayMaxDistance);
    t += format(
        "# Distance between the Light Barrier Marker and the LCD Display (in mm with max 2 Digits after "
        "comma)\ndisplayMarkerDistance = %.2f\n\n",
        c.displayMarkerDistance);
    t += format(
        "# Moving steps per Millimeter (in Steps with max 8 Digits after comma)\n"
        "displayMovingStepsMM = %.8f\n\n",
        c.displayMovingStepsMM);
    t += format(
        "[Screensaver]\n\n# How much time before screensaver starts automatically after no command is\n"
        "# received. In seconds.\nsecondsBeforeScreensaverAutostart = %u\n\n",
        asWritten(c.secondsBeforeScreensaverAutostart));
    t += "# End of Zentra configuration file\n";
    return t;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

// Makes the rename itself survive a power cut.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string nameOf(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The name mkostemp gives the temporary file of writeParameters: the file's
// own name, a dot and six letters or digits.
bool isTemporaryName(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + ".";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

// A write cut short (the process killed, the power gone) leaves its
// temporary file; no later write reuses the name, so each would stay for
// good. Only regular files of this process's user named as writeParameters
// names them go: never a link, a folder or someone else's file.
int removeLeftoverTemporaries(const std::string& fileName) {
    const std::string folder = folderOf(fileName);
    const std::string name = nameOf(fileName);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (!isTemporaryName(candidate, name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), candidate.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (::unlinkat(::dirfd(dir), candidate.c_str(), 0) == 0) {
            logLine("[PLINTH] Removed >%s/%s<, left by a write of the config file that did not end\r\n", folder.c_str(),
                    candidate.c_str());
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

// The new text goes to a temporary file beside the old one and replaces it
// only once it is complete on the medium: a power cut leaves either the old
// file or the new one, never a torn file that would read as valid.
int writeParameters(const ControllerConfig& config, const std::string& fileName) {
    std::string tempName = fileName + ".XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, fileText(config)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempName.c_str(), fileName.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return -2;
    }
    syncFolder(folderOf(fileName));
    return 0;
}

}  // namespace plinth
