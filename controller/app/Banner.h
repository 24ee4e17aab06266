#pragma once
// The start banner: which build runs and where it was started from.
#include <string>

#include "plinth/log/BuildLabel.h"

namespace plinth {

// The program's own file path (/proc/self/exe); false when it cannot be read.
bool readProgramPath(std::string& path);

// The whole banner text, two empty lines first. The program started from
// the onboard flash or the picture volume names that place; from anywhere
// else it names the folder (the path without its file name).
std::string startBanner(const std::string& programPath, const std::string& onboardFlash,
                        const std::string& mountedVolume);

}  // namespace plinth
