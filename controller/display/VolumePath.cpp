#include "display/VolumePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace plinth {
namespace {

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

// The entry of folder whose name equals name without regard to ASCII letter
// case; an exact match wins, otherwise the first in byte order, so that the
// choice does not depend on the order the folder lists its entries in.
std::optional<std::string> findEntry(const std::string& folder, const std::string& name) {
    if (exists(folder + "/" + name)) return name;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (!best || std::string_view(entry->d_name) < *best) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

std::optional<std::string> canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

bool liesUnder(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

}  // namespace

std::optional<std::string_view> pathFromPayload(const char* data, std::size_t length) {
    if (!data) return std::nullopt;
    const std::string_view payload(data, length);
    const std::size_t nul = payload.find('\0');
    const std::string_view text = payload.substr(0, nul);
    if (nul != std::string_view::npos &&
        payload.find_first_not_of('\0', nul) != std::string_view::npos)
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
    for (const std::string& component : components) {
        std::optional<std::string> entry = findEntry(path, component);
        if (!entry) return std::nullopt;
        path += "/" + *entry;
    }

    const std::optional<std::string> realRoot = canonical(root.empty() ? "." : root);
    const std::optional<std::string> realPath = canonical(path);
    if (!realRoot || !realPath || !liesUnder(*realPath, *realRoot)) return std::nullopt;
    return path;
}

}  // namespace plinth
