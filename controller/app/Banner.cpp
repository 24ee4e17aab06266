/*
 * Finds the running program's path and turns it into the start banner. The path is compared with
 * the two known places in turn, onboard flash first, and its folder is printed only when neither
 * matches.
 */
#include "plinth/app/Banner.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "plinth/log/QuotedText.h"

namespace plinth {
namespace {

constexpr const char* kProgramName = "PLINTH";

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool startedFrom(const std::string& programPath, const std::string& folder) {
    // For "/flash/" the slash is dropped and only "/flash/PLINTH" matches. Without the empty
    // check, an unset folder would match "/PLINTH".
    return !folder.empty() && programPath == withoutTrailingSlash(folder) + "/" + kProgramName;
}

std::string format(const char* pattern, const std::string& place) {
    // The first call only measures; n leaves out the terminating zero, hence the extra char in the
    // buffer.
    const int n = std::snprintf(nullptr, 0, pattern, kBuildLabel, place.c_str());
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), pattern, kBuildLabel, place.c_str());
    return std::string(text.data(), static_cast<std::size_t>(n));
}

}  // namespace

bool readProgramPath(std::string& path) {
    std::vector<char> buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        path.clear();
        return false;
    }
    // readlink writes no terminating zero, so the returned length marks the end.
    path.assign(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

std::string startBanner(const std::string& programPath, const std::string& onboardFlash,
                        const std::string& mountedVolume) {
    static const char* const kNamedPlace =
        "\r\n\r\n[PLINTH] ***************** PLINTH (%s) has started from <%s> *****************\r\n\r\n";
    static const char* const kFolder =
        "\r\n\r\n[PLINTH] ***************** PLINTH (%s) has started from <%s> folder *****************\r\n\r\n";
    if (startedFrom(programPath, onboardFlash)) return format(kNamedPlace, "OnboardFlash");
    if (startedFrom(programPath, mountedVolume)) return format(kNamedPlace, "MountedVolume");
    const std::size_t slash = programPath.rfind('/');
    // "/opt/x/PLINTH" gives "/opt/x/", slash kept; a path without a slash, such as an empty one,
    // gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    return format(kFolder, quotedPath(folder));
}

}  // namespace plinth
