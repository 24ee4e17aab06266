/*
 * Builds RGB pictures in memory, three bytes a pixel in rows without padding, and writes them as
 * PNG files for a display to show. The pattern's pixel formula serves both the writer and the
 * tests' expected values, so no reference picture is stored. Separate helpers list a folder by
 * suffix and locate the outside data.
 */
#pragma once
// Helpers of the display tests: pictures written on the fly, and the folder of outside PNG data when it is present.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "plinth/png/PngWriter.h"

namespace plinth::test {

using testsupport::TempDir;

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A picture whose every pixel tells its own position, so tiling and padding
// mistakes show as wrong values.
inline Rgb patternPixel(int x, int y) {
    // Red and green wrap at 256: pixel (40, 2) gives red 282 - 256 = 26, green 13 and blue 40 ^ 2
    // = 42.
    return {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 5 + 3),
            static_cast<std::uint8_t>((x ^ y) & 0xFF)};
}

inline std::vector<std::uint8_t> patternRgb(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb p = patternPixel(x, y);
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    return rgb;
}

inline std::vector<std::uint8_t> solidRgb(int width, int height, Rgb colour) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = colour.r;
        rgb[i + 1] = colour.g;
        rgb[i + 2] = colour.b;
    }
    return rgb;
}

inline bool writePattern(const std::string& path, int width, int height) {
    const auto rgb = patternRgb(width, height);
    return writePngRgb(path, rgb.data(), width, height);
}

inline bool writeSolid(const std::string& path, int width, int height, Rgb colour) {
    const auto rgb = solidRgb(width, height, colour);
    return writePngRgb(path, rgb.data(), width, height);
}

inline Rgb pixelAt(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    // Nothing checks the position: x equal to width reads the next row's first pixel. At width 5,
    // pixel (2, 1) starts at byte (5 + 2) * 3 = 21.
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

inline std::vector<std::string> filesOf(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, which tests take as a reason to skip.
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The strict comparison drops a file named just ".png", while an empty suffix matches
            // every name.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting keeps runs repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string sharedDataDir(const std::string& sub) {
#ifdef MIRELTA_SHARED_DATA_DIR
    return std::string(MIRELTA_SHARED_DATA_DIR) + "/" + sub;
#else
    // Relative to the directory the test is run from.
    return std::string("../shared/data/") + sub;
#endif
}

}  // namespace plinth::test
