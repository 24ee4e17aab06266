#pragma once
// Writes 8-bit RGB pictures as PNG files. The file appears under its name
// only once it is complete: it is written to a temporary file in the same
// folder and renamed over the target, so a reader never sees half a picture.
#include <cstdint>
#include <string>

namespace plinth {

// rgb: height rows of width * 3 bytes (red, green, blue), top row first.
// false when the picture is empty or the file cannot be written; the target
// then keeps what it held before and no temporary file is left behind.
bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height);

}  // namespace plinth
