/*
 * Selects the root window's child events at construction, then reads them in waitForMap until a
 * mapped window has the wanted title. Events queue up in between, so a watch made before a program
 * starts also catches a window mapped before the wait begins.
 */
#include "WindowWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace e2e {

WindowWatch::WindowWatch(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    // Top-level windows are children of the root: their maps come to us.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

WindowWatch::~WindowWatch() {
    if (display_) XCloseDisplay(display_);
}

namespace {

bool titled(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && title == name;
    if (name) XFree(name);
    return match;
}

}  // namespace

bool WindowWatch::waitForMap(const std::string& title, int timeoutMs, std::chrono::steady_clock::time_point& when) {
    if (!display_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Xlib may already hold events read from the socket, for which poll would not wake, so its
        // queue is emptied before each wait.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && titled(display_, event.xmap.window, title)) {
                when = std::chrono::steady_clock::now();
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Checked after the queue, so a timeout of 0 still finds a map already received.
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

}  // namespace e2e
