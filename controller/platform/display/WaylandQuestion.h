#pragma once
// Asks the Wayland compositor that SDL's Wayland driver would connect to
// (WAYLAND_DISPLAY, under XDG_RUNTIME_DIR unless a path) whether it answers,
// before SDL goes there: SDL's start waits for the compositor's first
// answer with no bound, past any stop, and a compositor's connection cannot
// be cut under Wayland's library. One round trip (wl_display.sync, as the
// library's own first one), bounded on the compositor's silence and ended
// at a stop.
#include <string>

namespace plinth::platform {

enum class WaylandVerdict {
    Answers,   // or cannot be asked here (WAYLAND_SOCKET): SDL's driver goes on
    NotThere,  // nothing listens there: SDL's driver finds the same
    NoAnswer,  // it took the connection and said nothing within kAnswerBound
    Stopped,   // cancel became readable first
};

struct WaylandAnswer {
    WaylandVerdict verdict = WaylandVerdict::NotThere;
    std::string socket;  // the compositor's socket, for a line
};

// cancel: readable at the shut-down; -1 for none.
WaylandAnswer askWaylandCompositor(int cancel);

}  // namespace plinth::platform
