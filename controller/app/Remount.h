#pragma once
// Makes the picture volume writable again after the unit may have left it
// read-only. Nothing is reported: a volume that is no mount point, or a
// process that may not remount, leaves everything as it is.
#include <string>

namespace plinth {

void remountExternalStorage();

// True when path is the mount point of a file system (/proc/self/mountinfo).
bool isMountPoint(const std::string& path);

}  // namespace plinth
