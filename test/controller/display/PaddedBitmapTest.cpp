// Conversion to the padded blue-green-red bitmap and its tiling.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "plinth/display/PaddedBitmap.h"
#include "plinth/display/PngDecoder.h"

namespace plinth {
namespace {

using test::Rgb;

// Makes a tightly packed RGBA picture, four bytes a pixel, with colours taken from
// test::patternPixel. A test can therefore work out any expected pixel from its coordinates alone
// and needs no second copy of the picture.
RgbaImage patternImage(int width, int height, std::uint8_t alpha = 255) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb p = test::patternPixel(x, y);
            // The cast comes first so that the whole index is computed as size_t. In a picture 5
            // wide, pixel (2, 1) starts at byte (1 * 5 + 2) * 4 = 28.
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = alpha;
        }
    return image;
}

// Swaps the stored blue-green-red bytes back into an Rgb, so results compare directly with
// patternPixel. x may reach into the added columns, up to bitmap.width - 1; nothing here checks
// the range.
Rgb bitmapPixel(const PaddedBitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + x * 3;
    return {p[2], p[1], p[0]};
}

// padded is width rounded up to the next multiple of four: 797 gives 800, 801 gives 804, and 4
// stays 4.
struct PadCase {
    int width;
    int padded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PadCase.
void PrintTo(const PadCase& c, std::ostream* os) { *os << "width " << c.width; }


class BitmapPadding : public ::testing::TestWithParam<PadCase> {};

TEST_P(BitmapPadding, AddedColumnsRepeatEachRowsLastPixel) {
    const PadCase c = GetParam();
    // Alpha 17 is neither opaque nor clear: a conversion that blended by alpha would change the
    // colours and fail the comparison below.
    const PaddedBitmap bitmap = toPaddedBitmap(patternImage(c.width, 3, 17));
    ASSERT_EQ(bitmap.width, c.padded);
    ASSERT_EQ(bitmap.height, 3);
    ASSERT_EQ(bitmap.bgr.size(), static_cast<std::size_t>(c.padded) * 3 * 3);
    // A width divisible by four makes the three-byte rows divisible by four too: 5 columns become
    // 8, which are 24 bytes.
    EXPECT_EQ(bitmap.stride() % 4, 0);
    // std::min clamps the expected column to the last real one. At width 5, columns 5, 6 and 7
    // must all equal column 4 of the same row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < c.padded; ++x)
            ASSERT_EQ(bitmapPixel(bitmap, x, y), test::patternPixel(std::min(x, c.width - 1), y)) << x << "," << y;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, BitmapPadding,
                         ::testing::Values(PadCase{1, 4},
                                           PadCase{3, 4},
                                           PadCase{4, 4},
                                           PadCase{5, 8},
                                           PadCase{797, 800},
                                           PadCase{798, 800},
                                           PadCase{800, 800},
                                           PadCase{801, 804}));
// clang-format on

TEST(BitmapPadding, StoresBlueGreenRedAndDropsAlpha) {
    RgbaImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {10, 20, 30, 0};
    const PaddedBitmap bitmap = toPaddedBitmap(image);
    // Only the first pixel is compared, because the one-column picture is padded to four columns
    // and bgr holds more than these three bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bitmap.bgr.begin(), bitmap.bgr.begin() + 3),
              (std::vector<std::uint8_t>{30, 20, 10}));
}

// name becomes the suffix of the generated test name, so it must be unique and made of letters and
// digits.
struct TileCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }


class BitmapTiling : public ::testing::TestWithParam<TileCase> {};

// Every frame pixel shows the picture pixel at the same place modulo the
// bitmap size: smaller pictures repeat, larger ones are cut at the edges.
TEST_P(BitmapTiling, RepeatsThePictureOverTheFrame) {
    const TileCase c = GetParam();
    const PaddedBitmap bitmap = toPaddedBitmap(patternImage(c.width, c.height));
    constexpr int kW = 800, kH = 600;
    std::vector<std::uint8_t> frame(kW * kH * 3, 0);
    // The last argument is the length of a frame row in bytes, 2400 here, not in pixels.
    tileBitmap(bitmap, frame.data(), kW, kH, kW * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * kW + x) * 3];
            // The repeat follows the padded width, not the picture's. A picture 333 wide repeats
            // every 336 columns, so frame column 336 shows column 0 again.
            ASSERT_EQ((Rgb{p[2], p[1], p[0]}), bitmapPixel(bitmap, x % bitmap.width, y % bitmap.height))
                << x << "," << y;
        }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapTiling,
                         ::testing::Values(TileCase{"TwoByTwo", 400, 300},
                                           TileCase{"Exact", 800, 600},
                                           TileCase{"Padded798", 798, 600},
                                           TileCase{"Tiny", 3, 7},
                                           TileCase{"Larger", 1000, 700},
                                           TileCase{"Uneven", 333, 250}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace plinth
