#pragma once
// Picture paths: a DISPLAY_IMAGE path is relative to the picture volume.
// The log shows it in the device's own form ("\MountedVolume\images\x.png");
// on disk it is found under the volume's folder one component at a time,
// without regard to letter case, so "images/x.png" and "Images\x.png" name
// the same file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plinth {

// "\MountedVolume\" and the relative path must fit 500 bytes with the NUL.
constexpr std::size_t kMaxRelativePathLength = 484;

// The path text of a packet payload: the bytes up to the first NUL. Only NUL
// bytes may follow (payloads are padded with them); anything else after a
// NUL is refused, as is a payload without any text.
std::optional<std::string_view> pathFromPayload(const char* data, std::size_t length);

// "\MountedVolume\" + relative path with every "/" turned into "\";
// nothing when the relative path is longer than kMaxRelativePathLength.
std::optional<std::string> fullPicturePath(std::string_view relativePath);

// The file under root that relativePath names (either separator), or nothing
// when the path is absolute, holds a ".." component or a NUL, is too long,
// names nothing, or leads outside root through a link. Where several names
// match a component (images/ and Images/), each is tried, the exact one
// first: the first that leads to a file wins.
std::optional<std::string> resolvePicturePath(const std::string& root, std::string_view relativePath);

// Why a picture was not shown: the path the system refused and its reason.
struct PictureFailure {
    std::string path;
    std::string reason;
};

// Why resolvePicturePath found nothing: the first path on the way that is
// not there or cannot be looked into (the root itself, a folder, the file),
// with the system's reason.
PictureFailure explainMissingPicture(const std::string& root, std::string_view relativePath);

}  // namespace plinth
