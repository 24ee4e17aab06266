// Decoding and converting an 800 x 600 picture for the inner display, next
// to libpng's own plain decodes of the same file in the same run.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "plinth/display/PaddedBitmap.h"
#include "plinth/display/PngDecoder.h"
#include "plinth/png/PngWriter.h"

namespace {

// Both test pictures and the frame in BM_TileFrame share this size: 480,000 pixels, or 1,440,000
// bytes at three bytes a pixel.
constexpr int kW = 800;
constexpr int kH = 600;

// A chart: white with black rings, as most test pictures are.
std::vector<std::uint8_t> chartPicture() {
    std::vector<std::uint8_t> rgb(kW * kH * 3, 255);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Offsets from the centre of a 100 x 100 cell, each -50 to 49, so the picture holds 8
            // x 6 rings.
            const double dx = (x % 100) - 50, dy = (y % 100) - 50;
            const double r = std::sqrt(dx * dx + dy * dy);
            // The second condition leaves a gap on the ring's right side, seven rows high. With dy
            // = 0, dx = 25 stays white while dx = -25 turns black.
            if (r > 20 && r < 30 && !(dx > 0 && std::abs(dy) < 4))
                for (int c = 0; c < 3; ++c) rgb[(y * kW + x) * 3 + c] = 0;
        }
    return rgb;
}

// A photograph-like picture: smooth colour with noise, which compresses badly.
std::vector<std::uint8_t> photoPicture() {
    std::vector<std::uint8_t> rgb(kW * kH * 3);
    // A fixed seed gives the same noise, and so the same picture, on every run; otherwise decode
    // times would not compare between runs.
    unsigned s = 1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            s = s * 214013u + 2531011u;
            // Five bits give 0 to 31, shifted to -16 to 15. One value serves all three channels of
            // the pixel.
            const int noise = static_cast<int>((s >> 16) & 0x1F) - 16;
            std::uint8_t* p = &rgb[(y * kW + x) * 3];
            // Without the clamp the cast would wrap: at x = 0 a noise of -16 would become 240
            // instead of 0, and at x = 799 the sum can reach 254 + 15 = 269.
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / kW + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / kH + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(128 + noise * 2, 0, 255));
        }
    return rgb;
}

// Owns a temporary directory holding the two PNG files; the benchmarks get only paths, which stay
// valid as long as this object lives.
class Pictures {
public:
    Pictures() {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the X characters in
        // place, so the pattern has to be a writable string.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-display-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        const auto chart = chartPicture();
        const auto photo = photoPicture();
        if (!plinth::writePngRgb(path(0), chart.data(), kW, kH) || !plinth::writePngRgb(path(1), photo.data(), kW, kH))
            std::abort();
    }
    // rmdir removes only an empty directory, so both files go first.
    ~Pictures() {
        unlink(path(0).c_str());
        unlink(path(1).c_str());
        rmdir(dir_.c_str());
    }
    std::string path(int which) const { return dir_ + (which == 0 ? "/chart.png" : "/photo.png"); }

private:
    std::string dir_;
};

// The files are written on the first call and shared by the decoding benchmarks, which call this
// before their timed loops. They are removed at normal program exit.
const Pictures& pictures() {
    static Pictures p;
    return p;
}

void label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "chart" : "photo"); }

// What the display does with a new picture: decode straight into the padded
// blue-green-red bitmap.
void BM_DecodeAndConvert(benchmark::State& state) {
    const std::string path = pictures().path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Built anew in each pass, so the time includes setting up and releasing the bitmap, as in
        // the comparisons below.
        plinth::PaddedBitmap bitmap;
        if (!plinth::decodePngBitmap(path, bitmap)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bitmap.bgr.data());
    }
    label(state);
}

// The same in two steps: 8-bit RGBA first, then the conversion.
void BM_DecodeRgbaThenConvert(benchmark::State& state) {
    const std::string path = pictures().path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plinth::RgbaImage image;
        if (!plinth::decodePng(path, image)) state.SkipWithError("decode failed");
        plinth::PaddedBitmap bitmap = plinth::toPaddedBitmap(image);
        benchmark::DoNotOptimize(bitmap.bgr.data());
    }
    label(state);
}

// libpng's simplified API straight to 8-bit RGBA.
void BM_LibpngImageDecode(benchmark::State& state) {
    const std::string path = pictures().path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        png_image image{};
        // libpng checks the version when the read begins, so it is set first. The format follows
        // the begin call, and PNG_IMAGE_SIZE needs both it and the dimensions read from the
        // header: 800 x 600 x 4 = 1,920,000 bytes.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("begin failed");
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without padding.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("finish failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    label(state);
}

// libpng's high-level read, expanded to 8 bits a sample.
void BM_LibpngReadPng(benchmark::State& state) {
    const std::string path = pictures().path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here with a nonzero result, so success and
        // failure both reach the cleanup below.
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("read failed");
        } else {
            png_init_io(png, file);
            png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_SCALE_16, nullptr);
            benchmark::DoNotOptimize(png_get_rows(png, info));
        }
        // Also frees the rows that png_read_png allocated, so their allocation and release are
        // part of the time.
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
    }
    label(state);
}

// A repaint: the ready bitmap tiled over the 800 x 600 frame, no decoding.
void BM_TileFrame(benchmark::State& state) {
    plinth::RgbaImage image;
    // Half the frame in each direction, so two by two tiles cover it exactly. The conversion stays
    // outside the timed loop.
    image.width = 400;
    image.height = 300;
    image.pixels.assign(400 * 300 * 4, 200);
    const plinth::PaddedBitmap bitmap = plinth::toPaddedBitmap(image);
    std::vector<std::uint8_t> frame(kW * kH * 3);
    for (auto _ : state) {
        plinth::tileBitmap(bitmap, frame.data(), kW, kH, kW * 3);
        benchmark::DoNotOptimize(frame.data());
    }
}

// The argument is the picture's index, 0 for the chart and 1 for the photo, as path() and label()
// read it.
BENCHMARK(BM_DecodeAndConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRgbaThenConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngImageDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngReadPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchfigures::benchmarkMain(argc, argv); }
