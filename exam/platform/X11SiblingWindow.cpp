#include "platform/X11SiblingWindow.h"

#include <QByteArray>
#include <QDebug>
#include <QVector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <memory>

namespace {

// Xlib reports protocol errors through one process-wide handler, whose
// default ends the program. A window may vanish between listing and asking
// (BadWindow), and focus cannot go to a window that is not viewable
// (BadMatch): while a request runs, errors are counted instead.
std::atomic<int> xErrors{0};

int countError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

class ErrorTrap {
public:
    ErrorTrap() : previous_(XSetErrorHandler(countError)) {}
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    XErrorHandler previous_;
};

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data) XFree(data);
    }
};

// A property's items (format 32 items come as longs, as Xlib hands them).
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

Property readProperty(Display* display, Window window, Atom name, Atom type) {
    Property property;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Up to 4 MB in 32-bit units: every title and window list fits.
    if (XGetWindowProperty(display, window, name, 0, 1L << 20, False, type, &property.type, &property.format,
                           &property.count, &remaining, &data) != Success) {
        return {};
    }
    property.data.reset(data);
    return property;
}

QVector<Window> windowList(const Property& property) {
    QVector<Window> windows;
    if (property.format != 32 || !property.data) return windows;
    const auto* items = reinterpret_cast<const long*>(property.data.get());
    for (unsigned long i = 0; i < property.count; ++i) windows.append(static_cast<Window>(items[i]));
    return windows;
}

class Session {
public:
    explicit Session(Display* display)
        : display_(display),
          root_(DefaultRootWindow(display)),
          utf8String_(XInternAtom(display, "UTF8_STRING", False)),
          netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
          netClientList_(XInternAtom(display, "_NET_CLIENT_LIST", False)),
          netSupported_(XInternAtom(display, "_NET_SUPPORTED", False)),
          netActiveWindow_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
          wmState_(XInternAtom(display, "WM_STATE", False)) {}

    // The managed clients when a window manager lists them, else the root's
    // children, bottom to top.
    QVector<Window> topLevelWindows() const {
        const QVector<Window> clients = windowList(readProperty(display_, root_, netClientList_, XA_WINDOW));
        if (!clients.isEmpty()) return clients;
        QVector<Window> windows;
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) windows.append(children[i]);
            if (children) XFree(children);
        }
        return windows;
    }

    QString title(Window window) const {
        const Property utf8 = readProperty(display_, window, netWmName_, utf8String_);
        if (utf8.data && utf8.type == utf8String_ && utf8.format == 8)
            return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data.get()), static_cast<int>(utf8.count));
        XTextProperty name{};
        if (!XGetWMName(display_, window, &name) || !name.value) return QString();
        std::unique_ptr<unsigned char, XFreeDeleter> owned(name.value);
        const char* bytes = reinterpret_cast<const char*>(name.value);
        const int size = static_cast<int>(name.nitems);
        if (name.encoding == XA_STRING) return QString::fromLatin1(bytes, size);
        if (name.encoding == utf8String_) return QString::fromUtf8(bytes, size);
        // COMPOUND_TEXT and the like: let Xlib convert it.
        char** list = nullptr;
        int listCount = 0;
        QString text;
        if (Xutf8TextPropertyToTextList(display_, &name, &list, &listCount) >= Success && list) {
            if (listCount > 0) text = QString::fromUtf8(list[0]);
            XFreeStringList(list);
        }
        return text;
    }

    void raise(Window window) const {
        restore(window);
        if (windowManagerActivates()) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = netActiveWindow_;
            event.xclient.format = 32;
            // Source 2: a pager acting for the user, which window managers
            // obey without focus-stealing prevention.
            event.xclient.data.l[0] = 2;
            event.xclient.data.l[1] = CurrentTime;
            event.xclient.data.l[2] = 0;
            XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            // A window manager without _NET_ACTIVE_WINDOW may still have
            // framed the window: the frame is what stands among the root's
            // children.
            XRaiseWindow(display_, topLevelAncestor(window));
            XSync(display_, False);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable)
                XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        }
        XSync(display_, False);
    }

private:
    // The window itself when it is a child of the root, else its ancestor
    // that is.
    Window topLevelAncestor(Window window) const {
        for (;;) {
            Window rootReturn = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return window;
            if (children) XFree(children);
            if (parent == 0 || parent == root_) return window;
            window = parent;
        }
    }

    // Maps a window that is not on screen; with a window manager that also
    // takes an iconic window out of its icon state.
    void restore(Window window) const {
        XWindowAttributes attributes{};
        const bool unmapped = XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsUnmapped;
        bool iconic = false;
        const Property state = readProperty(display_, window, wmState_, wmState_);
        if (state.format == 32 && state.count >= 1 && state.data)
            iconic = reinterpret_cast<const long*>(state.data.get())[0] == IconicState;
        if (unmapped || iconic) {
            XMapRaised(display_, window);
            XSync(display_, False);
        }
    }

    bool windowManagerActivates() const {
        return windowList(readProperty(display_, root_, netSupported_, XA_ATOM)).contains(netActiveWindow_);
    }

    Display* display_;
    Window root_;
    Atom utf8String_;
    Atom netWmName_;
    Atom netClientList_;
    Atom netSupported_;
    Atom netActiveWindow_;
    Atom wmState_;
};

}  // namespace

bool X11SiblingWindow::raise(const QString& title) {
    const QByteArray name = displayName_.toLocal8Bit();
    DisplayPtr display(XOpenDisplay(displayName_.isEmpty() ? nullptr : name.constData()));
    if (!display) {
        qDebug().noquote() << "X11SiblingWindow: no X display" << displayName_;
        return false;
    }
    const ErrorTrap trap;
    const Session session(display.get());
    for (const Window window : session.topLevelWindows()) {
        if (session.title(window) != title) continue;
        session.raise(window);
        return true;
    }
    XSync(display.get(), False);
    return false;
}
