// A picture file as the inner display shows it: decoded both ways the
// controller decodes (RGBA, and straight into the padded bitmap), the two
// compared, and the bitmap tiled over the whole display the way a picture
// smaller than the display is shown.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "plinth/display/PaddedBitmap.h"
#include "plinth/display/PngDecoder.h"

namespace {

constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 600;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A header the decoder accepts that announces millions of pixels costs
// seconds per run and shows nothing a small picture does not; a header
// above the limit is refused before any pixel memory and stays in.
bool announcesAHugePicture(const std::uint8_t* data, std::size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const std::uint64_t width = bigEndian(data + 16);
    const std::uint64_t height = bigEndian(data + 20);
    const bool withinLimits = width <= static_cast<std::uint64_t>(plinth::kMaxPngSide) &&
                              height <= static_cast<std::uint64_t>(plinth::kMaxPngSide);
    return withinLimits && width * height > (1u << 20);
}

}  // namespace

#ifdef MIRELTA_LIBFUZZER
#include <zlib.h>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// libpng refuses a chunk whose CRC is wrong before it reads the chunk, so
// nearly every mutation would end there. After every other mutation each
// chunk gets its right CRC back; the others keep wrong CRCs coming.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed & 1) return size;
    std::size_t at = 8;  // after the signature
    while (at + 12 <= size) {
        const std::size_t length = bigEndian(data + at);
        if (length > size - at - 12) break;
        const auto crc = static_cast<std::uint32_t>(crc32(0, data + at + 4, static_cast<uInt>(length + 4)));
        std::uint8_t* field = data + at + 8 + length;
        for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return size;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TempDir dir;
    if (announcesAHugePicture(data, size)) return -1;  // not added to the corpus
    const std::string path = dir.write("picture.png", data, size);

    plinth::RgbaImage rgba;
    std::string rgbaError;
    const bool rgbaOk = plinth::decodePng(path, rgba, &rgbaError);
    plinth::PaddedBitmap bitmap;
    std::string bitmapError;
    const bool bitmapOk = plinth::decodePngBitmap(path, bitmap, &bitmapError);
    FUZZ_CHECK(rgbaOk == bitmapOk, "the two decoders disagree: RGBA %s (%s), bitmap %s (%s)", rgbaOk ? "ok" : "refused",
               rgbaError.c_str(), bitmapOk ? "ok" : "refused", bitmapError.c_str());
    if (!rgbaOk) return 0;

    FUZZ_CHECK(
        rgba.width > 0 && rgba.height > 0 && rgba.width <= plinth::kMaxPngSide && rgba.height <= plinth::kMaxPngSide,
        "decoded %d x %d", rgba.width, rgba.height);
    FUZZ_CHECK(rgba.pixels.size() == static_cast<std::size_t>(rgba.width) * rgba.height * 4, "%zu bytes for %d x %d",
               rgba.pixels.size(), rgba.width, rgba.height);
    const plinth::PaddedBitmap expected = plinth::toPaddedBitmap(rgba);
    FUZZ_CHECK(bitmap.width == expected.width && bitmap.height == expected.height && bitmap.bgr == expected.bgr,
               "the bitmap decoded directly differs from the RGBA picture (%d x %d against %d x %d)", bitmap.width,
               bitmap.height, expected.width, expected.height);

    // Both the display's frame and one whose rows carry padding, so that a
    // copy that runs past a row's pixels shows.
    for (const int padding : {0, 12}) {
        const int stride = kDisplayWidth * 3 + padding;
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(stride) * kDisplayHeight, 0xA5);
        plinth::tileBitmap(bitmap, frame.data(), kDisplayWidth, kDisplayHeight, stride);
        for (int y = 0; y < kDisplayHeight; ++y) {
            const std::uint8_t* row = frame.data() + static_cast<std::size_t>(y) * stride;
            const std::uint8_t* source = bitmap.row(y % bitmap.height);
            for (int x = 0; x < kDisplayWidth; x += bitmap.width) {
                const int run = std::min(bitmap.width, kDisplayWidth - x);
                FUZZ_CHECK(std::memcmp(row + x * 3, source, static_cast<std::size_t>(run) * 3) == 0,
                           "frame row %d from column %d is not tile row %d", y, x, y % bitmap.height);
            }
            for (int p = kDisplayWidth * 3; p < stride; ++p)
                FUZZ_CHECK(row[p] == 0xA5, "tiling wrote into the padding of row %d", y);
        }
    }
    return 0;
}
