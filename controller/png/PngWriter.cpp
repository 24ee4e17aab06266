/*
 * Encodes RGB rows with libpng into a temporary file that is renamed into place, and finds a text
 * in a PNG by stepping from chunk to chunk without libpng. writePngRgb checks its arguments before
 * touching the disk, then hands encode pointers into the caller's memory rather than copies. Text
 * goes out ahead of the pixels, so readPngText can stop at the first IDAT.
 */
#include "plinth/png/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plinth {
namespace {

// libpng needs an error handler that does not return; this one jumps to the setjmp in encode and
// drops the message.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPngWarning(png_structp, png_const_charp) {}

// Holds no object with a destructor, so libpng's longjmp leaves nothing behind.
bool encode(FILE* file, png_bytep* rows, int width, int height, std::vector<png_text>& texts) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A failing libpng call below lands here with a non-zero value; png and info are not changed
    // after this point, so both still hold for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The pictures written here are flat charts and frame dumps read back by
    // tests: libpng's adaptive row filtering tries every filter on every row
    // and costs three times the rest of the encode, for no smaller file.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The bytes are taken as unsigned, since a Latin-1 letter such as 0xE9 (233) could otherwise be
// negative and fail the first test.
bool validKeyword(const std::string& keyword) {
    if (keyword.empty() || keyword.size() > 79 || keyword.front() == ' ' || keyword.back() == ' ') return false;
    for (unsigned char c : keyword)
        if (c < 32 || (c > 126 && c < 161)) return false;
    return true;
}

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
    return writePngRgb(path, rgb, width, height, {});
}

bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                 const std::vector<PngText>& texts) {
    if (!rgb || width <= 0 || height <= 0 || path.empty()) return false;
    std::vector<png_text> chunks;
    for (const PngText& text : texts) {
        if (!validKeyword(text.keyword)) return false;
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(text.keyword.c_str());
        chunk.text = const_cast<png_charp>(text.value.c_str());
        chunk.text_length = text.value.size();
        chunks.push_back(chunk);
    }

    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgb + stride * static_cast<std::size_t>(y));

    // mkstemp overwrites the X's in place, so temp then holds the real name for the rename and the
    // unlinks.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    fchmod(fd, 0644);  // a picture for readers, not a secret
    // Once this succeeds the stream owns fd and fclose closes it; only a failed fdopen leaves fd
    // to be closed by hand.
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = encode(file, rows.data(), width, height, chunks);
    // The call stands before && ok so that it runs even after a failed encode; a full disk may
    // show only when buffered bytes go out.
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

std::optional<std::string> readPngText(const std::string& path, const std::string& keyword) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8) || std::memcmp(head, kSignature, 8) != 0) return std::nullopt;
    // Chunks up to the first pixels: length, type, data, CRC.
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::uint32_t length = bigEndian(head);
        if (length > 0x7FFFFFFFu || std::memcmp(head + 4, "IDAT", 4) == 0 || std::memcmp(head + 4, "IEND", 4) == 0)
            return std::nullopt;
        if (std::memcmp(head + 4, "tEXt", 4) == 0 && length > keyword.size()) {
            std::string data(length, '\0');
            if (!in.read(data.data(), length)) return std::nullopt;
            // The comparison takes in the zero byte after the keyword, so Title does not match
            // Titles. For Title with the value abc, length is 9, six bytes are compared and the
            // value starts at offset 6.
            if (data.compare(0, keyword.size() + 1, keyword.c_str(), keyword.size() + 1) == 0)
                return data.substr(keyword.size() + 1);
            in.seekg(4, std::ios::cur);
        } else {
            // Skips data and CRC; past the end of a cut-off file the next read fails and ends the
            // search.
            in.seekg(std::streamoff(length) + 4, std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace plinth
