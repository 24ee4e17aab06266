// The window: a borderless SDL2 window on the X server (or where
// SDL_VIDEODRIVER sends SDL), its start bounded on the window system's
// silence and ended at a stop, its connection's loss told to the display
// thread. The driver list (VideoDrivers.h), the bounded start
// (BoundedStart.h), the X break handler (XBreakHandler.h) and what a cut of
// the start means (StartCut.h) each have a file of their own.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/BoundedStart.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/LibraryLogs.h"
#include "plinth/platform/display/ToldOnce.h"
#include "plinth/platform/display/VideoDrivers.h"
#include "plinth/platform/display/XBreakHandler.h"
#include "plinth/platform/display/XServerAddress.h"
#include "plinth/platform/display/XServerProbe.h"

// Last: SDL's system window header brings Xlib's, whose macros (min, max,
// None, Bool, Status) no other header may meet.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>  // the window's hints
#undef min
#undef max

namespace plinth::platform {
namespace {

// SDL's reason for a failed call, quoted as outside text is.
std::string sdlReason() { return quotedPath(SDL_GetError()); }

class SdlWindowSurface final : public DisplaySurface {
public:
    SdlWindowSurface(int lostExitCode, XBreakHandler& breaks, ToldOnce& told)
        : lostExitCode_(lostExitCode),
          breaks_(breaks),
          told_(told),
          quitFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          displayName_(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""),
          server_(displayName_),
          silenceLine_("[PLINTH] The window system" +
                       (displayName_.empty() ? std::string() : " for the display >" + quotedPath(displayName_) + "<") +
                       " did not answer for " + std::to_string(kAnswerBound.count() / 1000) +
                       " s during the start\r\n") {
        // PLINTH needs nothing of the session bus, and SDL's start would
        // wait on it first (its screen saver's inhibition, its input
        // methods): one that takes the connection and never answers would
        // hold the start where no watch of the X server sees it. Set here,
        // at the display step, before any thread reads the environment but
        // this one.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        breaks_.cuts().reset();
    }
    ~SdlWindowSurface() override {
        destroy();
        if (quitFd_ >= 0) ::close(quitFd_);
    }

    CreateResult create(int left, int top, int width, int height, std::string& reason) override {
        // A start left where a stop's cut broke it stays left.
        if (abandoned_) return CreateResult::Stopped;
        // No connection of SDL's is open yet, so no handler reads the lines meanwhile.
        breaks_.prepare(lostExitCode_, stderrForm(LogLevel::Error, kConnectionLostLine),
                        stderrForm(LogLevel::Error, silenceLine_));
        // Wayland's complaints from the first look at the drivers on.
        routeWaylandLog();
        // The look at each driver before x11 in SDL_VIDEODRIVER is a start of its own.
        bool stoppedInLook = false;
        DriverChoice drivers = chooseDrivers(quitFd_, told_, [&](const std::string& name) {
            BoundedStart look(quitFd_, server_, breaks_.cuts(), told_);
            const bool taken = sdlTakesDriver(name);
            if (look.finish() == StartCut::Stop) stoppedInLook = true;
            return taken;
        });
        if (drivers.stopped || stoppedInLook) return CreateResult::Stopped;
        if (drivers.noneAnswers) {
            reason = "the Wayland compositor >" + quotedPath(drivers.silentCompositor) +
                     "< does not answer, and SDL_VIDEODRIVER names no other driver";
            return CreateResult::NoWindowSystem;
        }
        routeSdlLog();
        // The daemon handles its own signals; SDL must not turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Frames go to the window through Xlib on the window's connection, not
        // through OpenGL: a GL driver talks to the server on paths of its own,
        // where a broken connection would not reach the X break handler.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        applyDriverChoice(drivers);
        breaks_.forgetWindowConnection();
        breaks_.clearBroken();
        breaks_.cuts().beginStart();
        XServerAnswer answer;  // its connection stays open until the window's is
        if (drivers.toX11) {
            if (displayName_.empty()) {
                reason = "DISPLAY is not set";
                return CreateResult::NoWindowSystem;
            }
            // The X library would write the server's refusal to stderr at
            // every try of a wait, SDL call the server not there, and a
            // server that never answers hold this thread for good; the
            // server is asked first, apart, and in its own words.
            answer = askXServer(quitFd_);
            if (!answer.notice.empty()) told_.log(LogLevel::Error, "[PLINTH] " + answer.notice + "\r\n");
            if (!answer.otherOutput.empty())
                told_.log(LogLevel::Info, "[PLINTH] X server probe: " + oneLine(answer.otherOutput) + "\r\n");
            if (quitRequested_) return CreateResult::Stopped;
            switch (answer.verdict) {
            case XServerVerdict::Refused:
                reason = answer.reason + " (" + cookieFile() + ")";
                return CreateResult::Refused;
            case XServerVerdict::NoAnswer:
                // A host by name whose look-up did not end: the name server
                // is what the question waited on, not the window system.
                if (answer.nameServerSilent) {
                    reason = "the name server did not answer within " + std::to_string(kAnswerBound.count() / 1000) +
                             " s for the name of its host";
                    return CreateResult::NoWindowSystem;
                }
                return CreateResult::NoAnswer;
            case XServerVerdict::NotAsked:
                if (!server_.hostByName())
                    told_.log(LogLevel::Error, "[PLINTH] The X server probe failed (" + answer.reason +
                                                   "): SDL asks the X server itself\r\n");
                break;
            case XServerVerdict::LetIn:
            case XServerVerdict::NotFound: break;
            }
            // A host by name that the probe did not reach: SDL would look the
            // name up itself, bounded by nothing but the resolver (a silent
            // name server would hold the start past every bound, and a stop
            // with it). No server there yet, as far as the wait goes.
            if (server_.hostByName() && XServerAddress::withHostAddress(displayName_, answer.peer).empty()) {
                reason = answer.verdict == XServerVerdict::NotFound ? "no X server was reached at its host by name"
                         : answer.verdict == XServerVerdict::NotAsked
                             ? "the X server probe failed (" + answer.reason +
                                   "), and its host's name is not looked up without it"
                             : "the X server probe did not tell the address of its host by name";
                return CreateResult::NoWindowSystem;
            }
        }
        // Before SDL opens its connections: a break found at any time is ours.
        breaks_.install();
        // Over the whole start, the window's too: a server that goes
        // silent after SDL's own start would hold the window's.
        std::optional<BoundedStart> bound;
        if (drivers.toX11) bound.emplace(quitFd_, server_, breaks_.cuts(), told_);
        CreateResult result = CreateResult::Failed;
        // A host by name, which the probe has reached: SDL's start goes to
        // the address the probe reached, in figures, so that it waits on no
        // name server (a silent one would hold it past every bound and a
        // stop). DISPLAY is this thread's alone: it is set back at once.
        const std::string reached = XServerAddress::withHostAddress(displayName_, answer.peer);
        if (!reached.empty()) ::setenv("DISPLAY", reached.c_str(), 1);
        // Any part of the start may meet a stop's cut, its close-down after
        // a failure too.
        const bool through = breaks_.throughStart([&] { result = start(left, top, width, height, reason); });
        if (!reached.empty()) ::setenv("DISPLAY", displayName_.c_str(), 1);
        const StartCut cut = bound ? bound->finish() : StartCut::Nothing;
        if (!through || cut == StartCut::Stop) {
            // The process is ending: SDL is left where the cut broke it.
            abandoned_ = true;
            breaks_.markBroken();
            destroy();
            return CreateResult::Stopped;
        }
        if (cut == StartCut::Silence) {
            // The window's connection was cut after it was made (its last
            // round trips): no loss, a server silent during the start.
            if (result == CreateResult::Created) breaks_.endProcess();
            // The server took SDL's connection and said nothing within the bound.
            return CreateResult::NoAnswer;
        }
        if (result != CreateResult::Created) return result;
        width_ = width;
        height_ = height;
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            ready_ = true;
        }
        // Requests that came before are seen by the first waitEvent.
        return CreateResult::Created;
    }

    std::string displayName() const override { return displayName_; }

    // The window class has no cursor: hide the pointer while it is over the window.
    void hidePointer() override {
        breaks_.intoSdl([] { SDL_ShowCursor(0); });
    }

    // The pointer is kept off the inner display by moving it back into rect;
    // window systems that do not let programs move the pointer refuse quietly.
    void clipPointer(const PointerRect& rect) override {
        breaks_.intoSdl([this, &rect] { keepPointerIn(rect); });
    }

    // To the front at each picture, the keyboard staying where it was: on
    // X11 SDL's raise also asks for the window's activation, and its show
    // sets the input focus when no window manager runs.
    void raise() override {
        breaks_.intoSdl([this] {
            if (xDisplay_) {
                XMapRaised(xDisplay_, xWindow_);
                XFlush(xDisplay_);
                return;
            }
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
        });
    }

    // Requests go first, a quit before a new picture before a repaint (each
    // asked for at most once however often it came, as a window system's
    // invalidations coalesce); then the window system's events.
    SurfaceEvent waitEvent() override {
        for (;;) {
            if (breaks_.broken()) return SurfaceEvent::Lost;
            if (quitRequested_) return SurfaceEvent::Quit;
            if (changePending_.exchange(false)) {
                repaintPending_ = false;
                return SurfaceEvent::PictureChanged;
            }
            if (repaintPending_.exchange(false)) return SurfaceEvent::Repaint;
            SDL_Event event;
            bool polled = false;
            if (!breaks_.intoSdl([&] { polled = SDL_PollEvent(&event) != 0; })) continue;
            if (polled) {
                if (const std::optional<SurfaceEvent> e = translate(event)) return *e;
                continue;
            }
            if (breaks_.broken()) continue;
            if (xConnection_ >= 0) {
                // The server hung up, and Xlib did not see it as it read: the
                // connection is gone all the same.
                if (hungUp_) {
                    breaks_.markBroken();
                    continue;
                }
                waitForXOrWake();
            } else {
                bool waited = false;
                if (!breaks_.intoSdl([&] { waited = SDL_WaitEvent(&event) != 0; })) continue;
                if (!waited) return SurfaceEvent::Quit;
                if (const std::optional<SurfaceEvent> e = translate(event)) return *e;
            }
        }
    }

    void present(const std::uint8_t* bgr, int stride) override {
        breaks_.intoSdl([this, bgr, stride] { show(bgr, stride); });
    }

    void requestRepaint(bool pictureChanged) override {
        std::atomic<bool>& pending = pictureChanged ? changePending_ : repaintPending_;
        if (!pending.exchange(true)) wake();
    }
    void requestQuit() override {
        quitRequested_ = true;
        // From here on, whatever cuts the start is the stop's.
        breaks_.cuts().stopCame();
        // Also ends a question to the X server under way.
        if (quitFd_ >= 0) {
            const std::uint64_t one = 1;
            static_cast<void>(::write(quitFd_, &one, sizeof(one)));
        }
        wake();
    }

    void destroy() override {
        {
            // No other thread may be waking us while the wake-up goes.
            std::lock_guard<std::mutex> lock(wakeMutex_);
            ready_ = false;
            if (wakeFd_ >= 0) ::close(wakeFd_);
            wakeFd_ = -1;
        }
        xConnection_ = -1;
        // A server gone while nothing was asked of it is found here, on the
        // window's connection, before SDL closes its own.
        if (xDisplay_) breaks_.intoSdl([this] { XSync(xDisplay_, False); });
        // A break found during SDL's close-down ends the close-down there.
        if (!breaks_.broken())
            breaks_.intoSdl([this] {
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                if (initialised_) SDL_Quit();
                initialised_ = false;
            });
        if (breaks_.broken()) {
            // SDL's close-down would talk to the server on its second
            // connection, which has not found the break and would end the
            // process from inside Xlib. The process is ending: leave SDL be,
            // but for what it keeps for this thread alone (its error texts),
            // which no server is needed to free and which would otherwise go
            // with the thread unfreed.
            SDL_TLSCleanup();
            window_ = nullptr;
            initialised_ = false;
            xDisplay_ = nullptr;
            return;
        }
        if (xDisplay_) breaks_.forgetWindowConnection();
        xDisplay_ = nullptr;
    }

private:
    // SDL's start and the window's, within throughStart; whatever fails
    // leaves nothing behind.
    CreateResult start(int left, int top, int width, int height, std::string& reason) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            reason = sdlReason();
            // A failed start still holds the hints set above and this
            // thread's error text; a wait for the window system tries again
            // and again, so none of it may stay behind.
            SDL_Quit();
            SDL_TLSCleanup();
            return CreateResult::NoWindowSystem;
        }
        initialised_ = true;
        if (const char* driver = SDL_GetCurrentVideoDriver(); isInvisibleDriver(driver)) {
            reason = std::string("SDL found only its \"") + (driver ? driver : "") + "\" driver, which shows nothing";
            destroy();
            return CreateResult::NoWindowSystem;
        }
        eventType_ = SDL_RegisterEvents(1);
        // Created hidden and shown below: SDL's own show hands a window the
        // keyboard focus where no window manager runs.
        window_ = SDL_CreateWindow("Main Window", left, top, width, height,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
        if (!window_ || eventType_ == static_cast<Uint32>(-1)) {
            reason = sdlReason();
            destroy();
            return CreateResult::Failed;
        }
        if (!watchXConnection(reason)) {
            destroy();
            return CreateResult::Failed;
        }
        showWithoutFocus();
        return CreateResult::Created;
    }

    // Only on the display thread, inside SDL (intoSdl).
    void keepPointerIn(const PointerRect& rect) {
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

    // Only on the display thread, inside SDL (intoSdl).
    void show(const std::uint8_t* bgr, int stride) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgr), width_, height_, 24,
                                                                stride, SDL_PIXELFORMAT_BGR24);
        if (!frame) return;
        SDL_BlitSurface(frame, nullptr, target, nullptr);
        SDL_FreeSurface(frame);
        SDL_UpdateWindowSurface(window_);
    }

    // The inner display takes no input, on the device either: it never
    // takes the keyboard from the operator's panel, and tells a window
    // manager so (the input field of its hints).
    void showWithoutFocus() {
        if (!xDisplay_) {
            SDL_ShowWindow(window_);
            return;
        }
        breaks_.intoSdl([this] {
            XWMHints* hints = XGetWMHints(xDisplay_, xWindow_);
            XWMHints none{};
            XWMHints& kept = hints ? *hints : none;
            kept.flags |= InputHint;
            kept.input = False;
            XSetWMHints(xDisplay_, xWindow_, &kept);
            if (hints) XFree(hints);
            XMapRaised(xDisplay_, xWindow_);
            XFlush(xDisplay_);
        });
    }

    // On X11 the display thread waits on the window's connection and an
    // eventfd of ours: waking it through SDL would have the waking thread
    // write to SDL's second connection, where a broken server is found with
    // no way to tell the display thread.
    bool watchXConnection(std::string& reason) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
        const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd < 0) {
            reason = std::string("no eventfd: ") + std::strerror(errno);
            return false;
        }
        xDisplay_ = info.info.x11.display;
        xWindow_ = info.info.x11.window;
        // Again, should SDL have put a handler of its own in place meanwhile.
        breaks_.watchWindowConnection(xDisplay_);
        xConnection_ = ConnectionNumber(xDisplay_);
        std::lock_guard<std::mutex> lock(wakeMutex_);
        wakeFd_ = wakeFd;
        return true;
    }

    // Called with SDL's queue and Xlib's both empty, so that whatever comes
    // next arrives on one of the two.
    void waitForXOrWake() {
        pollfd fds[2] = {{xConnection_, POLLIN, 0}, {-1, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            fds[1].fd = wakeFd_;
        }
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            static_cast<void>(::read(fds[1].fd, &count, sizeof(count)));
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    }

    void wake() {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (!ready_) return;  // before the window, or after: waitEvent looks at the requests first
        if (wakeFd_ >= 0) {
            const std::uint64_t one = 1;
            static_cast<void>(::write(wakeFd_, &one, sizeof(one)));
            return;
        }
        SDL_Event event;
        SDL_zero(event);
        event.type = eventType_;
        SDL_PushEvent(&event);
    }

    std::optional<SurfaceEvent> translate(const SDL_Event& event) const {
        if (event.type == eventType_) return std::nullopt;  // a wake-up: the requests say why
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
            default: return std::nullopt;
            }
        default: return std::nullopt;
        }
    }

    const int lostExitCode_;
    XBreakHandler& breaks_;
    ToldOnce& told_;
    const int quitFd_;               // an eventfd, readable once requestQuit has been called
    const std::string displayName_;  // DISPLAY, as PLINTH was given it
    const XServerAddress server_;    // of DISPLAY, as the watch of a start knows it
    const std::string silenceLine_;  // a start cut for the server's silence ends with it
    bool abandoned_ = false;         // a stop's cut broke SDL's start: SDL is not used again
    SDL_Window* window_ = nullptr;
    bool initialised_ = false;
    int width_ = 0;
    int height_ = 0;
    Uint32 eventType_ = static_cast<Uint32>(-1);
    Display* xDisplay_ = nullptr;  // the window's X connection; none on other window systems
    Window xWindow_ = 0;           // the window on it
    int xConnection_ = -1;         // its socket
    bool hungUp_ = false;
    std::mutex wakeMutex_;
    bool ready_ = false;  // guarded by wakeMutex_, as is wakeFd_
    int wakeFd_ = -1;
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> repaintPending_{false};
    std::atomic<bool> changePending_{false};
};

}  // namespace

std::unique_ptr<DisplaySurface> makeWindowSurface(int lostExitCode) {
    return std::make_unique<SdlWindowSurface>(lostExitCode, XBreakHandler::ofProcess(), ToldOnce::ofProcess());
}

}  // namespace plinth::platform
