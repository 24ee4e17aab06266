// Picture paths from a packet, resolved under the picture volume. The
// volume here holds symbolic links planted to lead out of it (relative,
// absolute, to the volume's parent, in loops); whatever path the input
// names, a resolved path must lie under the volume, and the paths that
// are refused by their form must be refused.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "plinth/display/VolumePath.h"

namespace {

void makeFolder(const std::string& path) { FUZZ_CHECK(mkdir(path.c_str(), 0700) == 0, "cannot make %s", path.c_str()); }
void makeFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    FUZZ_CHECK(file != nullptr, "cannot make %s", path.c_str());
    std::fputs("picture", file);
    std::fclose(file);
}
void makeLink(const std::string& target, const std::string& path) {
    FUZZ_CHECK(symlink(target.c_str(), path.c_str()) == 0, "cannot link %s", path.c_str());
}

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

struct Volume {
    fuzz::TempDir dir;
    std::string root;      // the volume as the controller names it
    std::string linkRoot;  // the same volume through a link
    std::string realRoot;

    Volume() {
        const std::string base = dir.path();
        const std::string outside = base + "/outside";
        makeFolder(outside);
        makeFile(outside + "/secret.png");
        makeFolder(outside + "/Images");
        makeFile(outside + "/Images/a.png");

        root = base + "/volume";
        makeFolder(root);
        makeFolder(root + "/Images");
        makeFile(root + "/Images/a.png");
        makeFile(root + "/Images/A.PNG");
        makeFolder(root + "/Images/Sub");
        makeFile(root + "/Images/Sub/b.png");
        makeFolder(root + "/images");
        makeFile(root + "/images/c.png");
        makeLink("a.png", root + "/Images/inside.png");
        makeLink("../../outside/secret.png", root + "/Images/escape.png");
        makeLink(outside + "/secret.png", root + "/Images/absolute.png");
        makeLink(outside, root + "/out");
        makeLink("..", root + "/up");
        makeLink(".", root + "/self");
        makeLink("loop", root + "/loop");
        makeLink("missing", root + "/dangling");
        makeLink("../volume/Images/Sub", root + "/Images/around");
        makeLink("/", root + "/top");

        linkRoot = base + "/volume-link";
        makeLink("volume", linkRoot);
        realRoot = realPath(root);
        FUZZ_CHECK(!realRoot.empty(), "no real path for %s", root.c_str());
    }
};

bool refusedByItsForm(std::string_view path) {
    if (path.empty() || path.size() > plinth::kMaxRelativePathLength) return true;
    if (path.front() == '/' || path.front() == '\\') return true;
    if (path.find('\0') != std::string_view::npos) return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

void checkResolved(const Volume& volume, const std::string& root, std::string_view relative) {
    const std::optional<std::string> resolved = plinth::resolvePicturePath(root, relative);
    if (refusedByItsForm(relative)) {
        FUZZ_CHECK(!resolved, "accepted a path of a refused form: %s", resolved->c_str());
        return;
    }
    if (!resolved) return;
    std::string prefix = root;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    FUZZ_CHECK(resolved->compare(0, prefix.size() + 1, prefix + "/") == 0, "%s is not built under %s",
               resolved->c_str(), prefix.c_str());
    const std::string real = realPath(*resolved);
    FUZZ_CHECK(!real.empty(), "resolved to %s, which names nothing", resolved->c_str());
    FUZZ_CHECK(real.compare(0, volume.realRoot.size() + 1, volume.realRoot + "/") == 0,
               "%s leads out of the volume to %s", resolved->c_str(), real.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Volume volume;
    if (size == 0) return 0;
    // The first byte names the volume the way the environment might: as it
    // is, with a trailing slash, or through a link.
    std::string root;
    switch (data[0] % 3) {
    case 0: root = volume.root; break;
    case 1: root = volume.root + "/"; break;
    default: root = volume.linkRoot; break;
    }
    const char* rest = reinterpret_cast<const char*>(data + 1);
    checkResolved(volume, root, std::string_view(rest, size - 1));

    // The same bytes as the payload of a DISPLAY_IMAGE packet: its text, the
    // name the log shows, and the file it names.
    const std::optional<std::string_view> text = plinth::pathFromPayload(rest, size - 1);
    if (!text) return 0;
    FUZZ_CHECK(!text->empty() && text->find('\0') == std::string_view::npos, "payload text with a NUL");
    if (const std::optional<std::string> shown = plinth::fullPicturePath(*text)) {
        FUZZ_CHECK(shown->rfind("\\MountedVolume\\", 0) == 0 && shown->find('/') == std::string::npos &&
                       shown->size() == text->size() + 15,
                   "shown as %s", shown->c_str());
    } else {
        FUZZ_CHECK(text->size() > plinth::kMaxRelativePathLength, "a short path not shown");
    }
    checkResolved(volume, root, *text);
    return 0;
}
