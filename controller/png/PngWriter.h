#pragma once
// Writes 8-bit RGB pictures as PNG files. The file appears under its name
// only once it is complete: it is written to a temporary file in the same
// folder and renamed over the target, so a reader never sees half a picture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plinth {

// rgb: height rows of width * 3 bytes (red, green, blue), top row first.
// false when the picture is empty or the file cannot be written; the target
// then keeps what it held before and no temporary file is left behind.
bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height);

// A Latin-1 text stored beside the pixels (a tEXt chunk ahead of them).
struct PngText {
    std::string keyword;  // 1 to 79 printable characters
    std::string value;
};
// The same with texts; false also when a keyword is not one libpng takes.
bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                 const std::vector<PngText>& texts);

// The value of the first text named keyword ahead of the pixels of the PNG
// file at path, read without decoding the picture; none when the file is
// not a PNG or holds no such text.
std::optional<std::string> readPngText(const std::string& path, const std::string& keyword);

}  // namespace plinth
