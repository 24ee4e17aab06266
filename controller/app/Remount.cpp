/*
 * Resolves the volume's path, looks it up in the kernel's mount table, reads its present flags and
 * remounts it with them. Both sides of the lookup must be in plain form: the path with its links
 * resolved, the table's field with its escapes decoded.
 */
#include "plinth/app/Remount.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

// mountinfo writes blanks, tabs, newlines and backslashes as \ooo.
std::string unescapeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // "\040" is octal for 32, a blank: three digits must remain after the backslash, and i +=
        // 3 with the loop's own step passes all four characters. Anything else is copied as it
        // stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(digits.c_str(), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    // A path that cannot be resolved comes back empty, which both callers take as a reason to
    // stop.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The per-mount flags a remount must repeat to keep them.
unsigned long keptFlags(const struct statvfs& s) {
    // ST_RDONLY is deliberately not carried over: its absence is what makes the remounted volume
    // writable.
    unsigned long flags = 0;
    if (s.f_flag & ST_NOSUID) flags |= MS_NOSUID;
    if (s.f_flag & ST_NODEV) flags |= MS_NODEV;
    if (s.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
    if (s.f_flag & ST_NOATIME) flags |= MS_NOATIME;
    if (s.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
    if (s.f_flag & ST_RELATIME) flags |= MS_RELATIME;
    if (s.f_flag & ST_SYNCHRONOUS) flags |= MS_SYNCHRONOUS;
    return flags;
}

}  // namespace

bool isMountPoint(const std::string& path) {
    const std::string target = resolved(path);
    if (target.empty()) return false;
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // The mount point is the fifth field; a line with fewer is skipped.
        if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
        if (unescapeMountField(mountPoint) == target) return true;
    }
    return false;
}

void remountExternalStorage() {
    const std::string volume = resolved(env::mountedVolume());
    if (volume.empty() || !isMountPoint(volume)) return;
    struct statvfs s;
    if (::statvfs(volume.c_str(), &s) != 0) return;
    // Writable again, every other mount flag as it was; the result is not looked at.
    (void)::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | keptFlags(s), nullptr);
}

}  // namespace plinth
