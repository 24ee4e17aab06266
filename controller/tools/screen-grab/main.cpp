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

#include "plinth/png/PngWriter.h"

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
    std::vector<std::uint8_t> rgb(static_cast<size_t>(image->width) * image->height * 3);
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
    if (!plinth::writePngRgb(argv[1], rgb.data(), width, height)) {
        std::fprintf(stderr, "screen-grab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
