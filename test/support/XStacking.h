#pragma once
// The stacking order of a root window's viewable children, bottom to top:
// what the tests on a private X server read to see which window is in front.
// Header only, so that only the tests that use Xlib link it.
#include <X11/Xlib.h>

#include <vector>

namespace testsupport {

// A window may go between the listing and the look at it (a splash
// closing): its BadWindow is expected, and Xlib's default handler would end
// the whole test process for it.
inline int ignoreXError(Display*, XErrorEvent*) { return 0; }

inline std::vector<Window> viewableChildren(Display* display, Window root) {
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreXError);
    std::vector<Window> order;
    Window r = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, root, &r, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            order.push_back(children[i]);
    }
    if (children) XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    return order;
}

}  // namespace testsupport
