/*
 * Opens its own X connection and looks up two XTEST functions in libXtst; if either step fails, a
 * pointer stays null and click returns false without sending anything.
 */
#include "Finger.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace e2e {

Finger::Finger(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    library_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    motion_ = reinterpret_cast<decltype(motion_)>(::dlsym(library_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<decltype(button_)>(::dlsym(library_, "XTestFakeButtonEvent"));
}

Finger::~Finger() {
    if (display_) XCloseDisplay(display_);
    if (library_) ::dlclose(library_);
}

bool Finger::click(int x, int y, std::chrono::steady_clock::time_point& released) {
    if (!ok()) return false;
    motion_(display_, -1, x, y, 0);
    button_(display_, 1, True, 0);
    // Xlib buffers the calls above; this sends them and waits until the server has handled the
    // press.
    XSync(display_, False);
    button_(display_, 1, False, 0);
    // The round trip ends once the server has handled the release.
    XSync(display_, False);
    released = std::chrono::steady_clock::now();
    return true;
}

}  // namespace e2e
