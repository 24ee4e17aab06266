#include "plinth/display/VolumePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plinth {
namespace {

// Names looked at, at most, for one picture path.
constexpr int kLookupBudget = 4096;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> splitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (isSeparator(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of folder whose names equal name without regard to ASCII
// letter case: the exact name first, then the others in byte order, so that
// the choice does not depend on the order the folder lists its entries in.
std::vector<std::string> matchingEntries(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, name.c_str()) == 0 && name != entry->d_name)
                found.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    if (exists(folder + "/" + name)) found.insert(found.begin(), name);
    return found;
}

std::optional<std::string> canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

bool liesUnder(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// Names that differ only in letter case can stand side by side ("images/"
// beside "Images/"): every matching name is tried, depth first, until one
// leads to a file under the root. The budget bounds the work a folder full
// of such names can cause.
std::optional<std::string> searchComponents(const std::string& path, const std::vector<std::string>& components,
                                            std::size_t index, const std::string& realRoot, int& budget) {
    const bool last = index + 1 == components.size();
    for (const std::string& entry : matchingEntries(path, components[index])) {
        if (--budget < 0) return std::nullopt;
        const std::string next = path + "/" + entry;
        if (last) {
            const std::optional<std::string> real = canonical(next);
            if (real && !isFolder(*real) && liesUnder(*real, realRoot)) return next;
        } else if (isFolder(next)) {
            if (auto found = searchComponents(next, components, index + 1, realRoot, budget)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> pathFromPayload(const char* data, std::size_t length) {
    if (!data) return std::nullopt;
    const std::string_view payload(data, length);
    const std::size_t nul = payload.find('\0');
    const std::string_view text = payload.substr(0, nul);
    if (nul != std::string_view::npos && payload.find_first_not_of('\0', nul) != std::string_view::npos)
        return std::nullopt;
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> fullPicturePath(std::string_view relativePath) {
    if (relativePath.size() > kMaxRelativePathLength) return std::nullopt;
    std::string full = "\\MountedVolume\\";
    full.append(relativePath.data(), relativePath.size());
    std::replace(full.begin(), full.end(), '/', '\\');
    return full;
}

std::optional<std::string> resolvePicturePath(const std::string& root, std::string_view relativePath) {
    if (relativePath.empty() || relativePath.size() > kMaxRelativePathLength) return std::nullopt;
    if (isSeparator(relativePath.front())) return std::nullopt;
    if (relativePath.find('\0') != std::string_view::npos) return std::nullopt;

    std::vector<std::string> components = splitComponents(relativePath);
    components.erase(std::remove(components.begin(), components.end(), "."), components.end());
    if (components.empty()) return std::nullopt;
    if (std::find(components.begin(), components.end(), "..") != components.end()) return std::nullopt;

    std::string path = root.empty() ? std::string(".") : root;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::optional<std::string> realRoot = canonical(path);
    if (!realRoot) return std::nullopt;
    int budget = kLookupBudget;
    return searchComponents(path, components, 0, *realRoot, budget);
}

PictureFailure explainMissingPicture(const std::string& root, std::string_view relativePath) {
    std::string path = root.empty() ? std::string(".") : root;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {path, std::strerror(errno)};
    if (!S_ISDIR(st.st_mode)) return {path, std::strerror(ENOTDIR)};
    if (relativePath.size() > kMaxRelativePathLength) return {path + "/" + std::string(relativePath), "path too long"};
    std::vector<std::string> components = splitComponents(relativePath);
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::vector<std::string> found = matchingEntries(path, components[i]);
        if (found.empty()) {
            const std::string missing = path + "/" + components[i];
            // The exact name tells why (a folder that cannot be read, say);
            // a name that is simply not there reads as such.
            const int error = lstat(missing.c_str(), &st) != 0 ? errno : ENOENT;
            return {missing, std::strerror(error)};
        }
        path += "/" + found.front();
    }
    return {path, "not a picture file under the picture folder"};
}

}  // namespace plinth
