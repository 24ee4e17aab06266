#pragma once
// The picture as the display paints it: 24-bit rows of blue, green, red,
// top row first, the width raised to the next multiple of 4 so that every
// row is a whole number of 32-bit words.
#include <cstdint>
#include <vector>

namespace plinth {

struct RgbaImage;

struct PaddedBitmap {
    int width = 0;                  // W: the picture width raised to a multiple of 4
    int height = 0;                 // H
    std::vector<std::uint8_t> bgr;  // H rows of W * 3 bytes

    int stride() const { return width * 3; }
    const std::uint8_t* row(int y) const { return bgr.data() + static_cast<std::size_t>(y) * stride(); }
};

int paddedWidth(int width);  // (width + 3) with the two lowest bits cleared

// Alpha is dropped; the added columns repeat each row's last pixel.
PaddedBitmap toPaddedBitmap(const RgbaImage& image);

// Fills the columns from pictureWidth to the bitmap's width of every row
// with that row's pixel at pictureWidth - 1.
void repeatLastColumn(PaddedBitmap& bitmap, int pictureWidth);

// Copies the bitmap to every position (x, y) with x = 0, W, 2W, ... below
// frameWidth and y = 0, H, 2H, ... below frameHeight, cut at the edges.
// frame: frameHeight rows of frameStride bytes, 3 bytes (B, G, R) a pixel.
void tileBitmap(const PaddedBitmap& bitmap, std::uint8_t* frame, int frameWidth, int frameHeight, int frameStride);

}  // namespace plinth
