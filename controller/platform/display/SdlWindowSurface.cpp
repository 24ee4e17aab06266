#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "plinth/log/Log.h"
#include "plinth/platform/display/DisplaySurface.h"

namespace plinth::platform {
namespace {

enum UserCode : Sint32 { kRepaint = 0, kPictureChanged = 1, kQuit = 2 };

// SDL falls back to drivers that draw nowhere when no display is reachable;
// for the inner display that is no window at all, unless asked for by name.
bool isInvisibleDriver(const char* driver) {
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return !(requested && std::strstr(requested, driver));
}

class SdlWindowSurface final : public DisplaySurface {
public:
    ~SdlWindowSurface() override { destroy(); }

    bool create(int left, int top, int width, int height) override {
        // The daemon handles its own signals; SDL must not turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            logLine("[PLINTH] No window system for the display: %s\r\n", SDL_GetError());
            return false;
        }
        initialised_ = true;
        if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
            logLine("[PLINTH] No window system for the display\r\n");
            destroy();
            return false;
        }
        eventType_ = SDL_RegisterEvents(1);
        window_ = SDL_CreateWindow("Main Window", left, top, width, height,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
        if (!window_ || eventType_ == static_cast<Uint32>(-1)) {
            logLine("[PLINTH] Cannot create the display window: %s\r\n", SDL_GetError());
            destroy();
            return false;
        }
        width_ = width;
        height_ = height;
        {
            std::lock_guard<std::mutex> lock(pushMutex_);
            ready_ = true;
        }
        if (quitRequested_) push(kQuit);
        return true;
    }

    // The window class has no cursor: hide the pointer while it is over the window.
    void hidePointer() override { SDL_ShowCursor(0); }

    // The pointer is kept off the inner display by moving it back into rect;
    // window systems that do not let programs move the pointer refuse quietly.
    void clipPointer(const PointerRect& rect) override {
        int x = 0;
        int y = 0;
        // Over our own window the window's own pointer events are the
        // reliable source: X11's global state may be a cached position that
        // synthetic or non-XInput motion never refreshes.
        if (window_ && SDL_GetMouseFocus() == window_) {
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(window_, &left, &top);
            SDL_GetMouseState(&x, &y);
            x += left;
            y += top;
        } else {
            SDL_GetGlobalMouseState(&x, &y);
        }
        int cx = x;
        int cy = y;
        clampToRect(rect, cx, cy);
        if (cx != x || cy != y) SDL_WarpMouseGlobal(cx, cy);
    }

    void raise() override {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    SurfaceEvent waitEvent() override {
        SDL_Event event;
        for (;;) {
            if (!SDL_WaitEvent(&event)) return SurfaceEvent::Quit;
            if (event.type == eventType_) {
                switch (event.user.code) {
                case kRepaint: repaintPending_ = false; return SurfaceEvent::Repaint;
                case kPictureChanged: changePending_ = false; return SurfaceEvent::PictureChanged;
                default: return SurfaceEvent::Quit;
                }
            }
            switch (event.type) {
            case SDL_QUIT: return SurfaceEvent::Quit;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL: return SurfaceEvent::Pointer;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: return SurfaceEvent::Repaint;
                case SDL_WINDOWEVENT_ENTER: return SurfaceEvent::Pointer;
                case SDL_WINDOWEVENT_CLOSE: return SurfaceEvent::Quit;
                default: break;
                }
                break;
            default: break;
            }
        }
    }

    void present(const std::uint8_t* bgr, int stride) override {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgr), width_, height_, 24,
                                                                stride, SDL_PIXELFORMAT_BGR24);
        if (!frame) return;
        SDL_BlitSurface(frame, nullptr, target, nullptr);
        SDL_FreeSurface(frame);
        SDL_UpdateWindowSurface(window_);
    }

    void destroy() override {
        {
            // No other thread may be inside SDL_PushEvent while SDL shuts down.
            std::lock_guard<std::mutex> lock(pushMutex_);
            ready_ = false;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (initialised_) SDL_Quit();
        initialised_ = false;
    }

    // At most one request of each kind waits in the queue, as with a window
    // system's invalidations.
    void requestRepaint(bool pictureChanged) override {
        std::atomic<bool>& pending = pictureChanged ? changePending_ : repaintPending_;
        if (!pending.exchange(true) && !push(pictureChanged ? kPictureChanged : kRepaint)) pending = false;
    }
    void requestQuit() override {
        quitRequested_ = true;
        push(kQuit);
    }

private:
    bool push(UserCode code) {
        std::lock_guard<std::mutex> lock(pushMutex_);
        if (!ready_) return false;
        SDL_Event event;
        SDL_zero(event);
        event.type = eventType_;
        event.user.code = code;
        return SDL_PushEvent(&event) == 1;
    }

    SDL_Window* window_ = nullptr;
    bool initialised_ = false;
    int width_ = 0;
    int height_ = 0;
    Uint32 eventType_ = static_cast<Uint32>(-1);
    std::mutex pushMutex_;
    bool ready_ = false;  // guarded by pushMutex_
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> repaintPending_{false};
    std::atomic<bool> changePending_{false};
};

}  // namespace

std::unique_ptr<DisplaySurface> makeWindowSurface() { return std::make_unique<SdlWindowSurface>(); }

}  // namespace plinth::platform
