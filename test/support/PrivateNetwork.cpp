#include "PrivateNetwork.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// kOrdinaryId, or the nearest id below it, that no account and no group of
// the machine has: nothing the test makes under it meets another user's.
bool unusedId(unsigned& id, std::string& why) {
    for (id = kOrdinaryId; id > kOrdinaryId - 1000; --id)
        if (::getpwuid(id) == nullptr && ::getgrgid(id) == nullptr) return true;
    why = "every user id below " + std::to_string(kOrdinaryId + 1) + " is an account's or a group's";
    return false;
}

// Clears every capability, whatever the secure bits say about keeping them
// across the change of the user id.
bool clearCapabilities(std::string& why) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capset, &header, data) != 0) {
        why = failed("capset");
        return false;
    }
    return true;
}

}  // namespace

bool enterPrivateNetwork(std::string& why) { return unshareAsNeeded(CLONE_NEWNET, "network", why) && loopbackUp(why); }

bool dropRoot(std::string& why) {
    if (::geteuid() != 0) return true;
    unsigned id = 0;
    if (!unusedId(id, why)) return false;
    // No set-user-id program and no file capability gives root's rights
    // back to the test or to what it starts.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        why = failed("no new privileges");
        return false;
    }
    // Groups first: changing them takes root's rights, which the user id's
    // change ends.
    if (::setgroups(0, nullptr) != 0) {
        why = failed("setgroups");
        return false;
    }
    if (::setresgid(id, id, id) != 0) {
        why = failed("setresgid");
        return false;
    }
    if (::setresuid(id, id, id) != 0) {
        why = failed("setresuid");
        return false;
    }
    return clearCapabilities(why);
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
