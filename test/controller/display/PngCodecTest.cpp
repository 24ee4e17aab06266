// Writing and decoding PNG files: the round trip, every colour type of the
// conformance images, the size limit and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "DisplayTestSupport.h"
#include "plinth/display/PngDecoder.h"
#include "plinth/png/PngWriter.h"

namespace plinth {
namespace {

using test::Rgb;
using test::TempDir;

// Appends v with its most significant byte first, the order PNG uses for its numbers: 8193 becomes
// 00 00 20 01.
void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data but not the length. Empty data is valid and gives a chunk of 12
// bytes, as for IEND.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Exactly four characters are taken from type, so a shorter string must not be passed.
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A well-formed header announcing width x height, followed by one tiny IDAT:
// a decoder that trusted the header would try to allocate the whole picture.
std::string forgedHeaderPng(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // after two. With the two four-byte sizes the header data comes to the 13 bytes that IHDR
    // requires.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    putChunk(png, "IHDR", ihdr);
    const unsigned char empty[] = {0};
    unsigned char packed[64];
    // compress reads this as the room in packed and overwrites it with the number of bytes
    // produced, which is the length the IDAT chunk then takes.
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, empty, sizeof empty);
    putChunk(png, "IDAT", std::string(reinterpret_cast<char*>(packed), packedSize));
    putChunk(png, "IEND", "");
    return png;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns. Binary mode keeps them unchanged. A failed write is not reported here.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(PngWriter, RoundTripKeepsEveryPixelAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "picture.png";
    // Two different, odd sizes make swapped dimensions or a wrong row length show up as a
    // mismatch.
    ASSERT_TRUE(test::writePattern(path, 37, 11));

    RgbaImage image;
    std::string error;
    ASSERT_TRUE(decodePng(path, image, &error)) << error;
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 37 + x) * 4];
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), test::patternPixel(x, y)) << x << "," << y;
            // The pattern is written without alpha, so the decoder has to fill the fourth byte as
            // opaque.
            ASSERT_EQ(p[3], 255);
        }
    EXPECT_EQ(test::filesOf(dir.path(), ""), std::vector<std::string>{"picture.png"});
}

// The display decodes straight into its padded bitmap; the result must be
// the two-step conversion's, padding columns included.
TEST(PngDecoder, BitmapDecodeEqualsTheConvertedPicture) {
    TempDir dir;
    // Widths 1, 6 and 798 need padding, to 4, 8 and 800 columns; 800 needs none. Both the padded
    // and the unpadded path are compared.
    for (int width : {1, 6, 798, 800}) {
        SCOPED_TRACE(width);
        const std::string path = dir / "picture.png";
        ASSERT_TRUE(test::writePattern(path, width, 5));
        RgbaImage image;
        PaddedBitmap direct;
        ASSERT_TRUE(decodePng(path, image));
        ASSERT_TRUE(decodePngBitmap(path, direct));
        const PaddedBitmap converted = toPaddedBitmap(image);
        EXPECT_EQ(direct.width, converted.width);
        EXPECT_EQ(direct.height, 5);
        EXPECT_EQ(direct.bgr, converted.bgr);
    }
    // The width of 7 is a marker: a failed decode must leave the caller's bitmap as it was.
    PaddedBitmap untouched;
    untouched.width = 7;
    EXPECT_FALSE(decodePngBitmap(dir / "missing.png", untouched));
    EXPECT_EQ(untouched.width, 7);
}

TEST(PngWriter, ReplacesAnExistingFileWhole) {
    TempDir dir;
    const std::string path = dir / "picture.png";
    ASSERT_TRUE(test::writeSolid(path, 8, 8, {1, 2, 3}));
    // The second picture is smaller than the first, so anything kept of the old file, its size or
    // its first pixel, would show in the decode.
    ASSERT_TRUE(test::writeSolid(path, 4, 2, {9, 8, 7}));
    RgbaImage image;
    ASSERT_TRUE(decodePng(path, image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.pixels[0], 9);
}

// Covers a folder that does not exist, which the writer must not create, a width of zero and a
// null pixel pointer. The listing at the end shows that no refused write left a file behind.
TEST(PngWriter, RefusesWhatItCannotWrite) {
    TempDir dir;
    const auto rgb = test::solidRgb(2, 2, {0, 0, 0});
    EXPECT_FALSE(writePngRgb(dir / "missing-folder/picture.png", rgb.data(), 2, 2));
    EXPECT_FALSE(writePngRgb(dir / "empty.png", rgb.data(), 0, 2));
    EXPECT_FALSE(writePngRgb(dir / "none.png", nullptr, 2, 2));
    EXPECT_TRUE(test::filesOf(dir.path(), "").empty());
}

// Texts ride ahead of the pixels and are found again without a decode;
// a keyword libpng would refuse fails the write and leaves nothing.
TEST(PngWriter, TextsAreReadBackByKeyword) {
    TempDir dir;
    const auto rgb = test::solidRgb(3, 2, {4, 5, 6});
    const std::string path = dir / "picture.png";
    ASSERT_TRUE(writePngRgb(path, rgb.data(), 3, 2, {{"Presented", "12345"}, {"Note", "a b"}, {"Empty", ""}}));
    EXPECT_EQ(readPngText(path, "Presented"), std::optional<std::string>("12345"));
    EXPECT_EQ(readPngText(path, "Note"), std::optional<std::string>("a b"));
    // An empty text is still a text: it comes back as an empty string, distinct from the nullopt
    // of an absent keyword.
    EXPECT_EQ(readPngText(path, "Empty"), std::optional<std::string>(""));
    // These are near misses of "Presented": a prefix, a longer word, another letter case and
    // nothing at all. Keywords must match whole and with the same case.
    for (const char* absent : {"Present", "Presented2", "presented", ""}) {
        EXPECT_EQ(readPngText(path, absent), std::nullopt) << absent;
    }
    RgbaImage image;
    ASSERT_TRUE(decodePng(path, image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.pixels[0], 4);

    // A file that is no PNG, a missing file and a PNG without texts all give the same answer,
    // nullopt, so a caller cannot tell them apart by it.
    writeFile(dir / "plain.png", "not a picture");
    EXPECT_EQ(readPngText(dir / "plain.png", "Presented"), std::nullopt);
    EXPECT_EQ(readPngText(dir / "missing.png", "Presented"), std::nullopt);
    ASSERT_TRUE(writePngRgb(dir / "bare.png", rgb.data(), 3, 2));
    EXPECT_EQ(readPngText(dir / "bare.png", "Presented"), std::nullopt);

    // PNG keywords have 1 to 79 characters, with no leading space and no control characters. Each
    // entry breaks one of these rules; 80 is the first length too long.
    for (const std::string& bad : {std::string(), std::string(80, 'k'), std::string(" lead"), std::string("tab\t")}) {
        EXPECT_FALSE(writePngRgb(dir / "refused.png", rgb.data(), 3, 2, {{bad, "x"}})) << bad;
    }
    // refused.png must be absent, so a refusal over a text may not leave a started picture behind.
    EXPECT_EQ(test::filesOf(dir.path(), ""), (std::vector<std::string>{"bare.png", "picture.png", "plain.png"}));
}

// One picture size and whether the decoder should take it. The sizes are unsigned 32-bit, as in
// the PNG header, so that the largest legal value can be written as it stands.
struct SizeCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    bool forged;  // header only; otherwise a real picture of that size
    bool accepted;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }


class PngSizeLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngSizeLimit, RefusesPicturesOver8192BeforeAllocating) {
    const SizeCase& c = GetParam();
    TempDir dir;
    const std::string path = dir / "size.png";
    // Sizes too large to write for real get only a header: 100000 x 100000 in RGB would need 30 GB
    // of pixels. The narrow ones are real pictures, so there a refusal can only come from the
    // size.
    if (c.forged)
        writeFile(path, forgedHeaderPng(c.width, c.height));
    else
        ASSERT_TRUE(test::writeSolid(path, static_cast<int>(c.width), static_cast<int>(c.height), {5, 6, 7}));

    RgbaImage image;
    std::string error;
    EXPECT_EQ(decodePng(path, image, &error), c.accepted) << error;
    if (c.accepted) {
        EXPECT_EQ(image.width, static_cast<int>(c.width));
    }
}

// The limit holds for each side by itself and includes 8192. A picture of 8193 x 1 is refused
// although it has few pixels, while 8192 x 1 is accepted.
INSTANTIATE_TEST_SUITE_P(Sizes, PngSizeLimit,
                         ::testing::Values(SizeCase{"Width8192", 8192, 1, false, true},
                                           SizeCase{"Height8192", 1, 8192, false, true},
                                           SizeCase{"Width8193", 8193, 1, false, false},
                                           SizeCase{"Height8193", 1, 8193, false, false},
                                           SizeCase{"Forged8193Square", 8193, 8193, true, false},
                                           SizeCase{"Forged100000Square", 100000, 100000, true, false},
                                           SizeCase{"ForgedLargestLegal", 0x7FFFFFFF, 0x7FFFFFFF, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecoder, RefusesFilesThatAreNoPicture) {
    TempDir dir;
    writeFile(dir / "text.png", "this is not a picture");
    writeFile(dir / "empty.png", "");
    const std::string fullPng = forgedHeaderPng(4, 4);
    // Twenty bytes are the signature (8), the chunk length (4), the type (4) and the width (4), so
    // the file ends just before the height.
    writeFile(dir / "cut.png", fullPng.substr(0, 20));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
    // decoder must refuse it without waiting, or the test hangs.
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);  // would block a plain open

    for (const char* name : {"text.png", "empty.png", "cut.png", "fifo.png", "missing.png"}) {
        SCOPED_TRACE(name);
        RgbaImage image;
        image.width = 123;
        std::string error;
        EXPECT_FALSE(decodePng(dir / name, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 123);  // untouched on failure
    }
}

// Every conformance picture decodes to 32 x 32; each interlaced one gives
// exactly the pixels of its plain twin.
TEST(PngDecoder, DecodesEveryConformancePicture) {
    // The pictures are shared data that may not be installed; without them the test is skipped
    // rather than failed.
    const std::string folder = test::sharedDataDir("pngsuite");
    const auto names = test::filesOf(folder, ".png");
    if (names.empty()) GTEST_SKIP() << "no conformance pictures in " << folder;

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(decodePng(folder + "/" + name, image, &error)) << error;
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 32);
        EXPECT_EQ(image.pixels.size(), 32u * 32u * 4u);
        PaddedBitmap direct;
        ASSERT_TRUE(decodePngBitmap(folder + "/" + name, direct));
        // The direct decode has to agree with the two-step conversion for every picture here, not
        // just for those our own writer makes.
        EXPECT_EQ(direct.bgr, toPaddedBitmap(image).bgr);

        // The twin's name is the interlaced one without its leading i: ibasn0g01.png is compared
        // with basn0g01.png. A name starting with i that has no such twin gets only the checks
        // above.
        if (name[0] == 'i' && std::find(names.begin(), names.end(), name.substr(1)) != names.end()) {
            RgbaImage plain;
            ASSERT_TRUE(decodePng(folder + "/" + name.substr(1), plain));
            EXPECT_EQ(image.pixels, plain.pixels);
        }
    }
}

TEST(PngDecoder, OneBitGreyBecomesBlackAndWhite) {
    const std::string path = test::sharedDataDir("pngsuite") + "/basn0g01.png";
    RgbaImage image;
    if (!decodePng(path, image)) GTEST_SKIP() << "no " << path;
    // Steps pixel by pixel. A one-bit sample must be stretched to the full range, so a set bit
    // gives 255 and not 1, with the three colours equal and the pixel opaque.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        ASSERT_TRUE(image.pixels[i] == 0 || image.pixels[i] == 255);
        ASSERT_EQ(image.pixels[i], image.pixels[i + 1]);
        ASSERT_EQ(image.pixels[i], image.pixels[i + 2]);
        ASSERT_EQ(image.pixels[i + 3], 255);
    }
}

TEST(PngDecoder, DamagedFilesAreRefusedOrDecodedWhole) {
    const std::string folder = test::sharedDataDir("png-crashers");
    const auto names = test::filesOf(folder, ".png");
    if (names.empty()) GTEST_SKIP() << "no damaged pictures in " << folder;

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RgbaImage image;
        // Either outcome is accepted, since some damage can still be decoded. What must hold is
        // that success comes with a buffer of full size for the announced picture, and that no
        // file brings the process down.
        if (decodePng(folder + "/" + name, image)) {
            EXPECT_GT(image.width, 0);
            EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4);
        }
    }
}

}  // namespace
}  // namespace plinth
