#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"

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

// Each written key in its place: the subsection it opens, its comment, the
// key with its value and an empty line.
std::string fileText(const ControllerConfig& c) {
    std::string t = header();
    for (int place = 1; place <= kWrittenKeyCount; ++place) {
        for (const ConfigKey& k : kConfigKeys) {
            if (k.place != place) continue;
            if (k.section) t += format("[%s]\n\n", k.section);
            for (const char* line = k.comment; line;) {
                const char* end = std::strchr(line, '\n');
                t += "# " + (end ? std::string(line, end) : std::string(line)) + "\n";
                line = end ? end + 1 : nullptr;
            }
            if (k.kind == ConfigKey::Kind::Integer)
                t += format("%s = %u\n\n", k.name, static_cast<unsigned>(c.*k.integer));
            else
                t += format("%s = %.*f\n\n", k.name, k.digits, c.*k.decimal);
        }
    }
    return t + "# End of Zentra configuration file\n";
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
            logLine(LogLevel::Warning,
                    "[PLINTH] Removed >%s/%s<, left by a write of the config file that did not end\r\n",
                    quotedPath(folder).c_str(), quotedPath(candidate).c_str());
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

namespace {

// The new text goes to a temporary file beside the old one and replaces it
// only once it is complete on the medium: a power cut leaves either the old
// file or the new one, never a torn file that would read as valid. The
// temporary file is created anew (never through a link) and the rename
// replaces a link of the target's name instead of following it. Its name
// is the config file's own with six characters, which
// removeLeftoverTemporaries knows, whichever file it is to become.
int replaceFile(const std::string& fileName, const std::string& target, const std::string& text, unsigned mode,
                int& error) {
    std::string tempName = fileName + ".XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // A write that takes nothing sets no errno; it still fails.
    const auto cause = [] { return errno != 0 ? errno : EIO; };
    errno = 0;
    bool done = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    error = done ? 0 : cause();
    if (::close(fd) != 0 && done) {
        done = false;
        error = cause();
    }
    if (done && ::rename(tempName.c_str(), target.c_str()) != 0) {
        done = false;
        error = cause();
    }
    if (!done) {
        ::unlink(tempName.c_str());
        return -2;
    }
    syncFolder(folderOf(target));
    return 0;
}

}  // namespace

int writeParameters(const ControllerConfig& config, const std::string& fileName) {
    int error = 0;
    return writeParameters(config, fileName, error);
}

int writeParameters(const ControllerConfig& config, const std::string& fileName, int& error) {
    return replaceFile(fileName, fileName, fileText(config), 0644, error);
}

std::string backupFilePath(const std::string& fileName) { return fileName + ".bak"; }

int writeBackupFile(const std::string& text, const std::string& fileName, unsigned mode, int& error) {
    return replaceFile(fileName, backupFilePath(fileName), text, mode, error);
}

std::string unreadFilePath(const std::string& fileName, unsigned number) {
    return fileName + ".unread." + std::to_string(number);
}

namespace {

// Each file moved aside stays until someone looks at it; past this many,
// what stands at the file's place is left there instead.
constexpr unsigned kUnreadNames = 999;

// A rename that never replaces what stands at its target. A file system
// that knows no such rename has the target looked at first: only this
// process writes beside the config file.
bool renameToFreeName(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

int moveUnreadAside(const std::string& fileName, std::string& movedTo, int& error) {
    for (unsigned number = 1; number <= kUnreadNames; ++number) {
        movedTo = unreadFilePath(fileName, number);
        if (renameToFreeName(fileName, movedTo)) {
            syncFolder(folderOf(fileName));
            return 0;
        }
        error = errno;
        if (error != EEXIST) return -1;
    }
    return -1;
}

}  // namespace plinth
