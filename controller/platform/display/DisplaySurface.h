#pragma once
// The surface the inner display paints on: a borderless window of the
// window system, or a framebuffer in memory. The display thread creates it,
// waits for its events and presents finished frames; only requestRepaint and
// requestQuit may be called from other threads.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace plinth::platform {

enum class SurfaceEvent {
    Repaint,         // the surface must be painted again (exposed, or asked for)
    PictureChanged,  // a new picture was handed over: paint, clip the pointer, raise
    Pointer,         // the pointer moved or entered the surface
    Quit,            // requestQuit, or the window system closed the surface
    Lost,            // the connection to the window system broke: the surface is gone for good
};

// The line that tells a lost window-system connection.
inline constexpr const char* kConnectionLostLine = "[PLINTH] Display connection lost\r\n";

// How a create came out.
enum class CreateResult {
    Created,
    NoWindowSystem,  // nothing to show a window on (yet): worth trying again later
    Refused,         // a window system is there but turns this process down (yet): worth trying again later
    NoAnswer,        // a window system took the connection but did not answer within kAnswerBound (yet)
    Stopped,         // requestQuit came while the start was under way: it was cut short
    Failed,          // a window system is there but the surface could not be made
};

// How long a create waits for a window system that took its connection to
// answer: a server that never does (stopped, hung, a display over a network
// that drops packets) is a state of the wait of its own, not a thread held
// for good.
inline constexpr std::chrono::milliseconds kAnswerBound{2000};
// The most of a window system's silence a create waits through: the
// question's, then SDL's own start's, each within kAnswerBound. A start on
// a window system that answers takes as long as its answers take.
inline constexpr std::chrono::milliseconds kTryBound = 2 * kAnswerBound;

struct PointerRect {
    int left, top, right, bottom;  // inclusive, in screen coordinates
};

class DisplaySurface {
public:
    virtual ~DisplaySurface() = default;

    // Creates and shows the surface at (left, top). Anything but Created
    // leaves nothing behind, so that create may be called again; reason then
    // says why, in the window system's own words where it gave any (NoAnswer
    // has none). Returns within kTryBound of a window system's silence, and
    // soon (Stopped) once requestQuit has been called.
    virtual CreateResult create(int left, int top, int width, int height, std::string& reason) = 0;
    // The display the surface goes to, as the window system names it (":0");
    // empty where none is named.
    virtual std::string displayName() const = 0;
    // Right after the window is created: the pointer is hidden over the
    // touch panel (where there is one); the result is not used.
    virtual void hidePointer() = 0;
    // Keeps the pointer inside rect where the window system lets a program do so.
    virtual void clipPointer(const PointerRect& rect) = 0;
    // Shows the surface and brings it to the foreground.
    virtual void raise() = 0;
    // Blocks until the next event.
    virtual SurfaceEvent waitEvent() = 0;
    // Shows a whole frame: height rows of stride bytes, 3 bytes (B, G, R) a pixel,
    // the size given to create.
    virtual void present(const std::uint8_t* bgr, int stride) = 0;
    // Closes the surface; called on the display thread as it ends.
    virtual void destroy() = 0;

    // Thread-safe: returns once what the surface writes out of the frames
    // presented so far (the headless dump) is written; at once where it
    // writes nothing.
    virtual void flushOutput() {}

    // Thread-safe: wake waitEvent with Repaint / PictureChanged / Quit.
    virtual void requestRepaint(bool pictureChanged) = 0;
    virtual void requestQuit() = 0;
};

// The framebuffer in memory. With a non-empty dumpPath every presented frame
// is written there as a PNG (temporary file, then renamed), with the moment
// it was presented as a text named kPresentedKeyword: nanoseconds of the
// monotonic clock (std::chrono::steady_clock, CLOCK_MONOTONIC), in decimal.
// The file is written after present has returned, on a thread of the
// surface's own; frames presented while one is being written give way to
// the latest of them. flushOutput waits for it.
inline constexpr const char* kPresentedKeyword = "Presented";
std::unique_ptr<DisplaySurface> makeHeadlessSurface(const std::string& dumpPath);

// A borderless SDL2 window on the X server that DISPLAY names (SDL_VIDEODRIVER
// may name other SDL drivers). create gives NoWindowSystem when there is no
// display to open it on (DISPLAY not set, or a fallback driver that shows
// nothing, unless SDL_VIDEODRIVER asks for it by name), Refused, with the
// server's reason and the cookie file it was given, when the X server turns
// the connection down (no authorization for this user, yet), and NoAnswer when it takes the
// connection and says nothing. The X server is asked first by a probe in a
// child process (XServerProbe.h), whose complaint reaches the log in the
// server's words; SDL's own log lines, and Wayland's where SDL_VIDEODRIVER
// sends SDL there, go to PLINTH's log, each text once, not at every
// create. Descriptor 2 is never taken over: whatever else a library
// writes there goes through as it comes. When the connection to the X server
// breaks, waitEvent reports Lost and the window's calls do nothing from then
// on; destroy then leaves SDL as it is (closing it would talk to the dead
// server). Should the X library find the break where it cannot be handed to
// the display thread (while SDL starts or closes down), the process ends at
// once from there with kConnectionLostLine on stderr and exit code
// lostExitCode: the X library would otherwise end it with exit() under
// running threads. A start whose server goes silent for kAnswerBound after
// it has begun to answer ends the same way, its line saying so ("… did not
// answer for 2 s during the start"); one cut short by requestQuit gives
// Stopped and leaves SDL as it is, the process ending as its stop asked,
// whatever cut the start once the stop has come. A Wayland compositor that
// SDL_VIDEODRIVER names and that takes the connection without answering is
// passed over for the next driver of the list (NoAnswer where none is
// left), with a line that names it.
std::unique_ptr<DisplaySurface> makeWindowSurface(int lostExitCode);

// The point nearest to (x, y) inside rect.
inline void clampToRect(const PointerRect& rect, int& x, int& y) {
    x = x < rect.left ? rect.left : (x > rect.right ? rect.right : x);
    y = y < rect.top ? rect.top : (y > rect.bottom ? rect.bottom : y);
}

}  // namespace plinth::platform
