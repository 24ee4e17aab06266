/*
 * Gives SDL and the Wayland client library a callback each, which turns a message into one line
 * and passes it to the log, SDL's as a warning and Wayland's as information.
 */
#include "plinth/platform/display/LibraryLogs.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "plinth/log/Log.h"
#include "plinth/platform/display/VideoDrivers.h"
#include "plinth/platform/display/XServerProbe.h"

namespace plinth::platform {
namespace {

void onSdlLog(void*, int, SDL_LogPriority, const char* message) {
    logLine(LogLevel::Warning, "[PLINTH] SDL: %s\r\n", oneLine(message ? message : "").c_str());
}

void onWaylandLog(const char* format, va_list arguments) {
    // A longer message is cut to 511 characters; vsnprintf still ends it with a null.
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    ToldOnce::ofProcess().log(LogLevel::Info, "[PLINTH] Wayland: " + oneLine(text) + "\r\n");
}

}  // namespace

void routeSdlLog() { SDL_LogSetOutputFunction(onSdlLog, nullptr); }

void routeWaylandLog() {
    if (!driverAsked("wayland")) return;
    // Being static, the load is tried once, at the first call that gets past the driver check; a
    // failed one is not tried again.
    static void* const library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(::dlsym(library, "wl_log_set_handler_client"))) set(onWaylandLog);
}

}  // namespace plinth::platform
