#include "plinth/display/PngDecoder.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plinth {
namespace {

// A chunk header may claim up to 2 GB for a text or a colour profile, and
// libpng takes (and clears) that much before it finds the file is short.
// Its own working memory is a few rows at most, so any larger request is
// refused; the pixels themselves are held outside libpng.
constexpr png_alloc_size_t kMaxLibpngBlock = 16u * 1024u * 1024u;

png_voidp boundedMalloc(png_structp, png_alloc_size_t size) {
    return size <= kMaxLibpngBlock ? std::malloc(size) : nullptr;
}
void boundedFree(png_structp, png_voidp block) { std::free(block); }

struct ErrorText {
    char text[200] = "";
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    if (auto* error = static_cast<ErrorText*>(png_get_error_ptr(png))) {
        std::snprintf(error->text, sizeof error->text, "%s", message ? message : "libpng error");
    }
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // damaged ancillary chunks are skipped

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Opens only regular files: a FIFO or device under the picture folder would
// otherwise block the command loop forever.
FilePtr openRegularFile(const std::string& path, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = "not a regular file";
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        why = "cannot open";
        return nullptr;
    }
    return FilePtr(file);
}

// The two functions below call into libpng, whose errors longjmp back to
// their setjmp; they hold no object with a destructor, so nothing is skipped.

enum class Layout {
    Rgba,  // R, G, B, A
    Bgr,   // B, G, R; alpha and transparency dropped
};

// Reads the header and sets up the conversion to 8 bits a sample in layout.
bool readHeader(png_structp png, png_infop info, FILE* file, Layout layout, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(png, kMaxLibpngBlock);
    png_read_info(png, info);

    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, width, height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (*width > static_cast<png_uint_32>(kMaxPngSide) || *height > static_cast<png_uint_32>(kMaxPngSide)) {
        png_error(png, "picture larger than 8192 x 8192");
    }

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (layout == Layout::Rgba) {
        if (hasTransparency) png_set_tRNS_to_alpha(png);
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        if ((colorType & PNG_COLOR_MASK_ALPHA) || hasTransparency) png_set_strip_alpha(png);
        png_set_bgr(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_size_t pixelBytes = layout == Layout::Rgba ? 4 : 3;
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(*width) * pixelBytes)
        png_error(png, "unexpected row layout");
    return true;
}

bool readPixels(png_structp png, png_infop info, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Decodes path in layout; rowsFor(width, height) makes room for the picture
// (only once the header has been checked) and gives one pointer per row.
template <typename RowsFor>
bool decodeInto(const std::string& path, Layout layout, std::string* error, RowsFor rowsFor) {
    std::string why;
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };

    FilePtr file = openRegularFile(path, why);
    if (!file) return fail(why);

    ErrorText errorText;
    PngReader reader;
    reader.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &errorText, onPngError, onPngWarning, nullptr,
                                          boundedMalloc, boundedFree);
    if (!reader.png) return fail("out of memory");
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return fail("out of memory");

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(reader.png, reader.info, file.get(), layout, &width, &height)) return fail(errorText.text);

    std::vector<png_bytep> rows = rowsFor(static_cast<int>(width), static_cast<int>(height));
    if (!readPixels(reader.png, reader.info, rows.data())) return fail(errorText.text);
    return true;
}

}  // namespace

bool decodePng(const std::string& path, RgbaImage& out, std::string* error) {
    RgbaImage image;
    const bool ok = decodeInto(path, Layout::Rgba, error, [&](int width, int height) {
        image.width = width;
        image.height = height;
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        image.pixels.resize(stride * static_cast<std::size_t>(height));
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = image.pixels.data() + stride * y;
        return rows;
    });
    if (ok) out = std::move(image);
    return ok;
}

bool decodePngBitmap(const std::string& path, PaddedBitmap& out, std::string* error) {
    PaddedBitmap bitmap;
    int pictureWidth = 0;
    const bool ok = decodeInto(path, Layout::Bgr, error, [&](int width, int height) {
        pictureWidth = width;
        bitmap.width = paddedWidth(width);
        bitmap.height = height;
        const std::size_t stride = static_cast<std::size_t>(bitmap.stride());
        bitmap.bgr.resize(stride * static_cast<std::size_t>(height));
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bitmap.bgr.data() + stride * y;
        return rows;
    });
    if (!ok) return false;
    repeatLastColumn(bitmap, pictureWidth);
    out = std::move(bitmap);
    return true;
}

}  // namespace plinth
