#pragma once
// Decodes a PNG file of any colour type, bit depth and interlace into 8-bit
// red, green, blue and alpha, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

#include "plinth/display/PaddedBitmap.h"

namespace plinth {

// Pictures wider or taller than this are refused before any pixel memory is
// taken: no test picture comes near it, and a forged header cannot make the
// controller allocate gigabytes.
constexpr int kMaxPngSide = 8192;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // height rows of width * 4 bytes (R, G, B, A)
};

// true and the picture in out; false (out untouched) when the file is missing,
// not a regular file, not a PNG, damaged or too large. error, when given,
// receives the reason.
bool decodePng(const std::string& path, RgbaImage& out, std::string* error = nullptr);

// The same picture straight into the display's padded bitmap: the pixels
// equal toPaddedBitmap(decodePng(...)), without the RGBA copy in between.
bool decodePngBitmap(const std::string& path, PaddedBitmap& out, std::string* error = nullptr);

}  // namespace plinth
