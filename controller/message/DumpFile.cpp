// Dump files hold raw packet bytes from outside peers: they go into a
// private folder and are opened so that no planted link can redirect them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/message/LinkMessage.h"
#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isPlainName(const char* name) {
    if (!name || !*name) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strchr(name, '/') == nullptr;
}

// Creates the missing folders of path (0700); an existing component that is
// a link or no folder makes the whole path unusable. Returns why it cannot
// be used, empty when it can.
std::string makePrivateFolder(const std::string& path) {
    if (path.empty()) return "no state folder is set";
    std::size_t next = 0;
    while (next != std::string::npos) {
        next = path.find('/', next + 1);
        const std::string part = path.substr(0, next);
        if (part.empty() || part == "/") continue;
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::strerror(errno);
    return S_ISDIR(info.st_mode) ? std::string() : "the state folder is a link or no folder";
}

// The folder holds bytes from outside peers, so it must be PLINTH's own and
// private. One of its own that was left wider (made by hand, or before this
// rule) is narrowed to 0700; one that belongs to someone else is not used.
bool keepFolderPrivate(int dir, const std::string& folder) {
    struct stat info {};
    if (::fstat(dir, &info) != 0) {
        logLine(LogLevel::Error, "[PLINTH] Dump folder >%s< could not be looked at (%s): not used\r\n",
                quotedPath(folder).c_str(), std::strerror(errno));
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        logLine(LogLevel::Warning, "[PLINTH] Dump folder >%s< belongs to another user: not used\r\n",
                quotedPath(folder).c_str());
        return false;
    }
    const mode_t mode = info.st_mode & 07777;
    if (mode == 0700) return true;
    if (::fchmod(dir, 0700) != 0) {
        logLine(LogLevel::Error, "[PLINTH] Dump folder >%s< could not be narrowed to 0700 (%d): not used\r\n",
                quotedPath(folder).c_str(), errno);
        return false;
    }
    logLine(LogLevel::Warning, "[PLINTH] Dump folder >%s< narrowed from %04o to 0700\r\n", quotedPath(folder).c_str(),
            static_cast<unsigned>(mode));
    return true;
}

// The file, opened empty for writing; -1 with why set, or with why empty
// where a line of its own has told the reason already.
int openDumpFile(const std::string& folder, const char* name, std::string& why) {
    if (!isPlainName(name)) {
        why = "not a plain file name";
        return -1;
    }
    why = makePrivateFolder(folder);
    if (!why.empty()) return -1;
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (!keepFolderPrivate(dir.get(), folder)) return -1;
    // O_NONBLOCK keeps a planted FIFO from holding the loop; only a regular
    // file is accepted below.
    const int fd = ::openat(dir.get(), name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        why = "not a regular file";
    else if (::ftruncate(fd, 0) != 0 || ::fchmod(fd, 0600) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Returns why the bytes could not all be written, empty when they were.
std::string writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) return "nothing more could be written";
        done += static_cast<std::size_t>(n);
    }
    return {};
}

void tellNotWritten(const std::string& folder, const char* name, const std::string& why) {
    logLine(LogLevel::Error, "[PLINTH] Could not write the dump file >%s<: %s\r\n",
            quotedPath(folder + "/" + (name ? name : "")).c_str(), why.c_str());
}

}  // namespace

int writeDumpFile(const char* name, const std::uint8_t* bytes, std::size_t count) {
    const std::string folder = env::stateDir();
    std::string why;
    FileDescriptor file(openDumpFile(folder, name, why));
    if (file.get() < 0) {
        if (!why.empty()) tellNotWritten(folder, name, why);
        return -1;
    }
    why = writeAll(file.get(), bytes, count);
    if (why.empty()) return 0;
    tellNotWritten(folder, name, why);
    return -3;
}

}  // namespace plinth
