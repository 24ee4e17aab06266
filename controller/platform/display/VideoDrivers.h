#pragma once
// The driver list: where SDL's start goes, as SDL reads SDL_VIDEODRIVER (a
// list of its drivers' names, separated by commas, each in any letter case;
// a name it has no driver of, an empty one, and a driver that is not there
// are passed over: "X11", "x11,", ",x11,wayland", and "wayland,x11" with no
// Wayland all go to x11). Unset or empty, it is x11 alone: left to itself
// SDL would go on to Wayland, whose library complains on stderr of a
// missing XDG_RUNTIME_DIR under a service, and to drivers that show
// nothing. A Wayland compositor that takes the connection and does not
// answer is passed over too, as SDL's own start would wait for it for good
// (WaylandQuestion.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plinth/platform/display/ToldOnce.h"

namespace plinth::platform {

// SDL_VIDEODRIVER's names, as written; empty where it is unset or empty.
std::vector<std::string> askedDrivers();
// Whether SDL_VIDEODRIVER names the driver of that name.
bool driverAsked(std::string_view driver);
// SDL falls back to drivers that draw nowhere when no display is reachable;
// for the inner display that is no window at all, unless asked for by name.
bool isInvisibleDriver(const char* driver);

struct DriverChoice {
    bool toX11 = true;             // SDL's start goes to the X server
    bool stopped = false;          // the shut-down came while a compositor was asked
    bool noneAnswers = false;      // every driver left was passed over as silent
    std::string silentCompositor;  // the socket of the one passed over, for a line
    // The list SDL's start is given where a driver was passed over; empty:
    // SDL_VIDEODRIVER as it is (x11 where unset).
    std::string passedOverList;
};

// Whether SDL takes the driver of that name where it comes to it in the
// list: SDL's own start of that driver alone, ended again at once.
using DriverLook = std::function<bool(const std::string& name)>;
bool sdlTakesDriver(const std::string& name);

// Looks at the drivers before x11 in the list, each through look (a
// compositor asked first), then ends SDL again, with its whole close-down,
// which also drops SDL's hints: call before any hint is set. cancel:
// readable at the shut-down.
DriverChoice chooseDrivers(int cancel, ToldOnce& told, const DriverLook& look);
// Sets SDL's driver hint as chosen.
void applyDriverChoice(const DriverChoice& choice);

}  // namespace plinth::platform
