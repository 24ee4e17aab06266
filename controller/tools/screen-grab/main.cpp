// screen-grab: the picture of an X screen as PNG, read with one GetImage
// of the root window, which returns the server's screen as shown, with
// every window on it.
//
// xwd does not serve here: on the root window it reads the picture window
// by window (its multi-visual path), and a dialog that Qt maps above the
// main window comes out as a black rectangle although the server shows it.
//
// Usage: screen-grab OUT.png    (the display is $DISPLAY)
// Exit code 0 when the picture was written, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Bits of `mask` shifted down to 8 bits.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1UL)) ++shift;
    unsigned long value = (pixel & mask) >> shift;
    unsigned long top = mask >> shift;
    return static_cast<unsigned>(value * 255UL / top);
}

bool writePng(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<size_t>(y) * width * 3));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen-grab OUT.png\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen-grab: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) {
        XCloseDisplay(display);
        return 1;
    }
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "screen-grab: the screen could not be read\n");
        XCloseDisplay(display);
        return 1;
    }
    const Visual* visual = attributes.visual;
    std::vector<unsigned char> rgb(static_cast<size_t>(image->width) * image->height * 3);
    size_t at = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb[at++] = static_cast<unsigned char>(channel(pixel, visual->red_mask));
            rgb[at++] = static_cast<unsigned char>(channel(pixel, visual->green_mask));
            rgb[at++] = static_cast<unsigned char>(channel(pixel, visual->blue_mask));
        }
    }
    const int width = image->width;
    const int height = image->height;
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!writePng(argv[1], width, height, rgb)) {
        std::fprintf(stderr, "screen-grab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
