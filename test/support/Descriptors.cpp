#include "Descriptors.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

bool closeDescriptorsAbove2(int closeRangeError, std::string& why) {
    if (closeRangeError == 0) return true;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) {
        why = std::string("close_range: ") + std::strerror(closeRangeError) +
              ", and /proc/self/fd: " + std::strerror(errno);
        return false;
    }
    // Listed first, closed after: the listing's own descriptor goes with
    // the folder, and no entry changes under the walk.
    std::vector<int> open;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd > 2 && fd != ::dirfd(folder))
            open.push_back(static_cast<int>(fd));
        errno = 0;
    }
    const int listed = errno;
    ::closedir(folder);
    if (listed != 0) {
        why = std::string("close_range: ") + std::strerror(closeRangeError) +
              ", and reading /proc/self/fd: " + std::strerror(listed);
        return false;
    }
    // Linux frees the descriptor whatever close answers.
    for (const int fd : open) ::close(fd);
    return true;
}

}  // namespace testsupport
