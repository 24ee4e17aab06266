#pragma once
// The sibling window on X11. Each request opens its own connection to the
// X server, so that nothing goes stale between presses of the menu button
// and the exam program's own (xcb) connection is not touched.
//
// A top-level window is one the window manager lists in the root's
// _NET_CLIENT_LIST; without a window manager (Xvfb, a bare X server) it is
// a child of the root. Its title is _NET_WM_NAME (UTF-8), else WM_NAME.
// Raising restores an unmapped or iconic window, then asks the window
// manager through _NET_ACTIVE_WINDOW when it supports that, and otherwise
// raises the window and gives it the input focus itself.
#include "platform/SiblingWindow.h"

class X11SiblingWindow final : public SiblingWindow {
public:
    // `displayName` as XOpenDisplay takes it; empty means $DISPLAY.
    explicit X11SiblingWindow(QString displayName = {}) : displayName_(std::move(displayName)) {}

    // False as well when no X server can be reached.
    bool raise(const QString& title) override;

private:
    QString displayName_;
};
