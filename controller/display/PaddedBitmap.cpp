/*
 * Builds the padded blue, green, red rows the display paints and repeats them over a frame. The
 * rows come from toPaddedBitmap, or from a decoder that writes the picture columns itself and has
 * repeatLastColumn fill the rest; tileBitmap then copies from those rows, padding included.
 */
#include "plinth/display/PaddedBitmap.h"

#include <algorithm>
#include <cstring>

#include "plinth/display/PngDecoder.h"

namespace plinth {

// Adding 3 first makes clearing the low bits round up: 5 becomes 8, and 8 stays 8.
int paddedWidth(int width) { return (width + 3) & ~3; }

PaddedBitmap toPaddedBitmap(const RgbaImage& image) {
    PaddedBitmap bitmap;
    if (image.width <= 0 || image.height <= 0) return bitmap;
    bitmap.width = paddedWidth(image.width);
    bitmap.height = image.height;
    bitmap.bgr.resize(static_cast<std::size_t>(bitmap.stride()) * static_cast<std::size_t>(bitmap.height));

    const std::size_t sourceStride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.pixels.data() + sourceStride * static_cast<std::size_t>(y);
        std::uint8_t* dst = bitmap.bgr.data() + static_cast<std::size_t>(bitmap.stride()) * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width; ++x, src += 4, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
        // dst now stands just past the row's last picture pixel; the width check above ensures
        // there is one.
        const std::uint8_t* last = dst - 3;
        for (int x = image.width; x < bitmap.width; ++x, dst += 3) std::memcpy(dst, last, 3);
    }
    return bitmap;
}

void repeatLastColumn(PaddedBitmap& bitmap, int pictureWidth) {
    if (pictureWidth <= 0 || pictureWidth >= bitmap.width) return;
    for (int y = 0; y < bitmap.height; ++y) {
        std::uint8_t* row = bitmap.bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.stride());
        const std::uint8_t* last = row + (pictureWidth - 1) * 3;
        for (int x = pictureWidth; x < bitmap.width; ++x) std::memcpy(row + x * 3, last, 3);
    }
}

void tileBitmap(const PaddedBitmap& bitmap, std::uint8_t* frame, int frameWidth, int frameHeight, int frameStride) {
    // A zero height would divide by zero in the row lookup, and a zero width would never advance
    // x.
    if (bitmap.width <= 0 || bitmap.height <= 0) return;
    for (int y = 0; y < frameHeight; ++y) {
        const std::uint8_t* src = bitmap.row(y % bitmap.height);
        std::uint8_t* dst = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(frameStride);
        for (int x = 0; x < frameWidth; x += bitmap.width) {
            // A bitmap 300 wide in a frame of 800 gives runs of 300, 300 and 200.
            const int run = std::min(bitmap.width, frameWidth - x);
            std::memcpy(dst + static_cast<std::size_t>(x) * 3, src, static_cast<std::size_t>(run) * 3);
        }
    }
}

}  // namespace plinth
