#include "PrivateNetwork.h"

#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace testsupport {
namespace {

bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// unshare(flags); without the right to do so directly, a user namespace of
// our own grants it.
bool unshareAsNeeded(int flags, const char* what, std::string& why) {
    if (::unshare(flags) == 0) return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | flags) != 0) {
        why = std::string("unshare ") + what + ": " + std::strerror(errno);
        return false;
    }
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
        why = "cannot map the user and group ids";
        return false;
    }
    return true;
}

bool loopbackUp(std::string& why) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    }
    if (!ok) why = std::string("loopback up: ") + std::strerror(errno);
    ::close(s);
    return ok;
}

}  // namespace

bool enterPrivateNetwork(std::string& why) { return unshareAsNeeded(CLONE_NEWNET, "network", why) && loopbackUp(why); }

bool dropRoot(std::string& why) {
    if (::geteuid() != 0) return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::setgroups(0, nullptr) != 0) {
        why = std::string("setgroups: ") + std::strerror(errno);
        return false;
    }
    if (::unshare(CLONE_NEWUSER) != 0) {
        why = std::string("unshare user: ") + std::strerror(errno);
        return false;
    }
    const std::string id = std::to_string(kOrdinaryId);
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map", id + " " + std::to_string(uid) + " 1") ||
        !writeFile("/proc/self/gid_map", id + " " + std::to_string(gid) + " 1")) {
        why = "cannot map the user and group ids";
        return false;
    }
    return true;
}

bool enterPrivateTerminals(std::string& why) {
    if (!unshareAsNeeded(CLONE_NEWNS, "mounts", why)) return false;
    // Nothing mounted here may leak back to the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("private mounts: ") + std::strerror(errno);
        return false;
    }
    if (::mount("devpts", "/dev/pts", "devpts", MS_NOSUID | MS_NOEXEC, "newinstance,ptmxmode=0666,mode=0620") != 0) {
        why = std::string("devpts: ") + std::strerror(errno);
        return false;
    }
    // posix_openpt opens /dev/ptmx: it must be the new instance's.
    if (::mount("/dev/pts/ptmx", "/dev/ptmx", nullptr, MS_BIND, nullptr) != 0) {
        why = std::string("ptmx: ") + std::strerror(errno);
        ::umount2("/dev/pts", MNT_DETACH);
        return false;
    }
    return true;
}

}  // namespace testsupport
