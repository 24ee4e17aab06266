#pragma once
// SDL's and Wayland's own lines go to PLINTH's log (Wayland's each text
// once), rather than to stderr beside PLINTH's, in words of their own.
#include "plinth/platform/display/ToldOnce.h"

namespace plinth::platform {

// SDL's log, from SDL's start on.
void routeSdlLog();
// Wayland's library writes its complaints (a missing XDG_RUNTIME_DIR under
// a service) to stderr at every connect, unless given a handler of its
// own. Where SDL may go to Wayland, the library is loaded first (SDL loads
// the same one) and given the handler; the handle is kept, so that the
// library, and its handler, stay between SDL's starts. Its handler takes
// no state: the lines go to ToldOnce::ofProcess().
void routeWaylandLog();

}  // namespace plinth::platform
