#include "LoopVolume.h"

#include "ProgramStop.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace updatertest {

namespace {

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// mke2fs on the image file, quietly; its exit code.
int makeFilesystem(const std::string& image, int kilobytes) {
    const std::string blocks = std::to_string(kilobytes);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(LoopVolume::kMakeFilesystem, "mke2fs", "-q", "-F", "-t", "ext2", "-b", "1024", image.c_str(),
                blocks.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return -1;
    // A few hundred kilobytes take it milliseconds; a minute means it hangs.
    int status = 0;
    if (!testsupport::waitForEnd(pid, 60000, status)) {
        testsupport::stopProgram(pid, SIGKILL, "mke2fs");
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Attaches the image to a free loop device that lets go of it on its last
// close once unmounted; the device's path and the descriptor that holds it
// until the mount does, or empty with the reason.
std::string attach(const std::string& image, int& held, std::string& why) {
    held = -1;
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        why = failed("loop devices are unavailable (/dev/loop-control)");
        return {};
    }
    const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) {
        why = failed("cannot open the image");
        ::close(control);
        return {};
    }
    std::string path;
    // Another process may take the free device first: ask again.
    for (int attempt = 0; attempt < 20 && path.empty(); ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            why = failed("no free loop device");
            break;
        }
        const std::string candidate = "/dev/loop" + std::to_string(number);
        const int loop = ::open(candidate.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0) {
            why = failed("loop devices are unavailable (" + candidate + ")");
            break;
        }
        if (::ioctl(loop, LOOP_SET_FD, file) == 0) {
            loop_info64 info{};
            info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (::ioctl(loop, LOOP_SET_STATUS64, &info) != 0) {
                why = failed("loop device status");
                ::ioctl(loop, LOOP_CLR_FD, 0);
            } else {
                path = candidate;
                held = loop;
                continue;
            }
        } else if (errno != EBUSY) {
            why = failed("attaching " + candidate);
            ::close(loop);
            break;
        }
        ::close(loop);
        if (!why.empty()) break;
    }
    ::close(file);
    ::close(control);
    return path;
}

}  // namespace

bool enterPrivateMounts(std::string& why) {
    thread_local bool entered = false;
    if (entered) return true;
    if (::geteuid() != 0) {
        why = "mounting a loop device needs root";
        return false;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        why = failed("unshare mounts");
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = failed("private mounts");
        return false;
    }
    entered = true;
    return true;
}

LoopVolume::LoopVolume(const std::string& imageFile, const std::string& mountPoint, int kilobytes)
    : mountPoint_(mountPoint) {
    if (!enterPrivateMounts(why_)) return;
    if (::access(kMakeFilesystem, X_OK) != 0) {
        why_ = std::string(kMakeFilesystem) + " is not installed (e2fsprogs)";
        return;
    }
    const int fd = ::open(imageFile.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(kilobytes) * 1024) != 0) {
        why_ = failed("cannot make the image");
        if (fd >= 0) ::close(fd);
        return;
    }
    ::close(fd);
    if (const int code = makeFilesystem(imageFile, kilobytes); code != 0) {
        why_ = "mke2fs ended with " + std::to_string(code);
        return;
    }
    int held = -1;
    device_ = attach(imageFile, held, why_);
    if (device_.empty()) return;
    if (::mount(device_.c_str(), mountPoint_.c_str(), "ext2", MS_NOSUID | MS_NODEV, nullptr) != 0)
        why_ = failed("mounting " + device_);
    else
        mounted_ = true;
    // From here the mount holds the device; unmounted, it lets go of the
    // image (as it does at once when the mount failed).
    ::close(held);
}

LoopVolume::~LoopVolume() {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

}  // namespace updatertest
