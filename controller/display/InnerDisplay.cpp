#include "plinth/display/InnerDisplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "plinth/display/PaddedBitmap.h"
#include "plinth/display/VolumePath.h"
#include "plinth/display/PngDecoder.h"
#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/ThreadActivity.h"
#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

// The pointer belongs to the operator's touch panel above the inner display.
constexpr platform::PointerRect kPointerRect{0, 0, 799, 580};
// How long a new picture may take to reach the surface before the command
// loop goes on without waiting for it.
constexpr auto kPaintWait = std::chrono::milliseconds(2000);
// How often a missing window system is looked for again: a try costs a
// failed connect, and the sooner a server that came is found the better.
constexpr auto kWindowRetry = std::chrono::milliseconds(100);
// How often init looks whether the controller is being stopped meanwhile.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

using Clock = std::chrono::steady_clock;

// Within a try the display thread sleeps through at most the surface's
// bound for an answer at a time: a thread that is still trying is never
// given up on.
static_assert(std::chrono::milliseconds(InnerDisplay::kInitWaitMs) > platform::kAnswerBound + kWindowRetry);

constexpr int kFrameStride = InnerDisplay::kWidth * 3;

}  // namespace

struct InnerDisplay::Impl {
    Impl(std::unique_ptr<platform::DisplaySurface> s, std::string r)
        : surface(std::move(s)), root(std::move(r)), frame(static_cast<std::size_t>(kFrameStride) * kHeight, 0xFF) {}

    // --- display thread ---------------------------------------------------
    void displayThread() {
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            // Where the thread's state cannot be read: kInitWaitMs past the bound.
            activity = std::make_unique<platform::ThreadActivity>(Clock::now() + waitBound);
        }
        if (createMainWindow(kLeft, kWidth, kHeight, kTop) != 0) {
            finish();
            return;
        }
        surface->clipPointer(kPointerRect);
        for (bool quit = false; !quit;) {
            switch (surface->waitEvent()) {
            case platform::SurfaceEvent::Repaint: paint(); break;
            case platform::SurfaceEvent::PictureChanged:
                paint();
                surface->clipPointer(kPointerRect);
                surface->raise();
                break;
            case platform::SurfaceEvent::Pointer: surface->clipPointer(kPointerRect); break;
            case platform::SurfaceEvent::Quit: quit = true; break;
            case platform::SurfaceEvent::Lost:
                logLine(LogLevel::Error, "%s", platform::kConnectionLostLine);
                {
                    std::lock_guard<std::mutex> lock(stateMutex);
                    lost = true;
                }
                quit = true;
                break;
            }
        }
        surface->destroy();
        finish();
    }

    int createMainWindow(int left, int width, int height, int top) {
        if (windowCreated) return 1;
        windowCreated = true;
        if (!createSurface(left, width, height, top)) return 1;
        surface->hidePointer();
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            ready = true;
        }
        stateChanged.notify_all();
        return 0;
    }

    // Tries the surface until it is there, the window system stays away (or
    // goes on refusing, or on not answering) for longer than the wait's
    // bound, or the display is shut down meanwhile. Each state the wait meets is told once, however
    // many tries it lasts.
    bool createSurface(int left, int width, int height, int top) {
        const Clock::time_point started = Clock::now();
        const Clock::time_point deadline = started + waitBound;
        const long long boundSeconds = std::chrono::duration_cast<std::chrono::seconds>(waitBound).count();
        std::set<std::string> told;
        bool waiting = false;
        std::string lastState;  // what the last try met
        for (;;) {
            std::string reason;
            const platform::CreateResult result = surface->create(left, top, width, height, reason);
            const std::string name = surface->displayName();
            const bool missing =
                result == platform::CreateResult::NoWindowSystem || result == platform::CreateResult::Refused ||
                result == platform::CreateResult::NoAnswer || result == platform::CreateResult::Stopped;
            if (waiting && !missing)
                logLine(LogLevel::Info, "[PLINTH] Window system%s found after %.1f s\r\n", forDisplay(name).c_str(),
                        std::chrono::duration<double>(Clock::now() - started).count());
            if (result == platform::CreateResult::Created) return true;
            if (result == platform::CreateResult::Stopped) {
                // A stop cut the try short: the wait was for what the tries
                // before it met, or, at the first, for the start under way.
                if (!lastState.empty())
                    logLine(LogLevel::Info, "[PLINTH] %s: the wait ends with the shut-down\r\n", lastState.c_str());
                else
                    logLine(LogLevel::Info,
                            "[PLINTH] The window's start%s was still under way: the wait ends with the shut-down\r\n",
                            forDisplay(name).c_str());
                return false;
            }
            if (result == platform::CreateResult::Failed) {
                const std::string on = name.empty() ? std::string() : " on >" + quotedPath(name) + "<";
                logLine(LogLevel::Error, "[PLINTH] Cannot create the display window%s: %s\r\n", on.c_str(),
                        reason.c_str());
                return false;
            }
            const bool refused = result == platform::CreateResult::Refused;
            const bool silent = result == platform::CreateResult::NoAnswer;
            const std::string state = refused  ? "The window system" + forDisplay(name) + " refused the connection"
                                      : silent ? "The window system" + forDisplay(name) + " does not answer"
                                               : "No window system" + forDisplay(name);
            lastState = state;
            // A silent server gives no reason; the state says it all.
            const std::string stateAndReason = silent ? state : state + ": " + reason;
            // A shut-down that came during the try (it ends a try under way).
            if (quitRequested()) {
                logLine(LogLevel::Info, "[PLINTH] %s: the wait ends with the shut-down\r\n", state.c_str());
                return false;
            }
            if (waitBound.count() <= 0) {
                logLine(LogLevel::Error, "[PLINTH] %s\r\n", stateAndReason.c_str());
                return false;
            }
            if (told.insert(stateAndReason).second) {
                logLine(LogLevel::Warning, "[PLINTH] %s; waiting up to %lld s for it\r\n", stateAndReason.c_str(),
                        boundSeconds);
                if (!waiting && waitBegins) waitBegins(name);
                waiting = true;
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline) {
                if (refused)
                    logLine(LogLevel::Error,
                            "[PLINTH] The window system%s still refused the connection after %lld s: %s\r\n",
                            forDisplay(name).c_str(), boundSeconds, reason.c_str());
                else if (silent)
                    logLine(LogLevel::Error, "[PLINTH] The window system%s still does not answer after %lld s\r\n",
                            forDisplay(name).c_str(), boundSeconds);
                else
                    logLine(LogLevel::Error, "[PLINTH] No window system%s within %lld s: %s\r\n",
                            forDisplay(name).c_str(), boundSeconds, reason.c_str());
                return false;
            }
            std::unique_lock<std::mutex> lock(stateMutex);
            if (stateChanged.wait_for(lock, std::min<Clock::duration>(kWindowRetry, deadline - now),
                                      [this] { return quitAsked; })) {
                logLine(LogLevel::Info, "[PLINTH] %s: the wait ends with the shut-down\r\n", state.c_str());
                return false;
            }
        }
    }

    bool quitRequested() const {
        std::lock_guard<std::mutex> lock(stateMutex);
        return quitAsked;
    }

    // " for the display >:0<"; nothing where the surface names no display
    // (its reason then says why).
    static std::string forDisplay(const std::string& name) {
        return name.empty() ? std::string() : " for the display >" + quotedPath(name) + "<";
    }

    // Paints the current bitmap tiled over the whole surface. The bitmap is
    // taken under the lock; the command loop only ever publishes a new one
    // whole, so the old one stays intact while this paint still holds it.
    void paint() {
        std::shared_ptr<const PaddedBitmap> current;
        std::uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(bitmapMutex);
            current = bitmap;
            generation = bitmapGeneration;
        }
        if (!current) return;  // nothing shown before the first picture
        {
            std::lock_guard<std::mutex> lock(frameMutex);
            tileBitmap(*current, frame.data(), kWidth, kHeight, kFrameStride);
            painted = true;
            surface->present(frame.data(), kFrameStride);
        }
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            paintedGeneration = generation;
            ++paints;
        }
        stateChanged.notify_all();
    }

    void finish() {
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            ended = true;
        }
        stateChanged.notify_all();
    }

    // --- command loop -----------------------------------------------------
    int init(const WindowWait& wait) {
        if (thread.joinable() || windowCreated) return -1;
        waitBound = wait.bound.count() > 0 ? wait.bound : std::chrono::milliseconds(0);
        waitBegins = wait.waitBegins;
        try {
            thread = std::thread([this] { displayThread(); });
        } catch (const std::system_error&) {
            return -1;
        }
        // Past the wait's bound, the display thread is given up on only once
        // it has not run for kInitWaitMs: a start on a window system that
        // answers, however slowly, goes on, and one held by a window system
        // that has gone silent (where the surface bounds no silence) ends.
        const Clock::time_point started = Clock::now();
        std::unique_lock<std::mutex> lock(stateMutex);
        for (;;) {
            if (stateChanged.wait_for(lock, kStopPoll, [this] { return ready || ended; })) break;
            // Before the thread has made its activity, it has not begun to wait.
            if (Clock::now() >= started + waitBound && activity &&
                activity->quietFor(std::chrono::milliseconds(kInitWaitMs)))
                break;
            if (wait.stopRequested && wait.stopRequested()) break;
        }
        return ready && !ended ? 0 : -1;
    }

    // failure, when given, says why a picture was not shown.
    int displayPngFile(const std::string& path, OnPresented after, PictureFailure* failure = nullptr) {
        auto decoded = std::make_shared<PaddedBitmap>();
        std::string why;
        if (!decodePngBitmap(path, *decoded, failure ? &why : nullptr)) {
            if (failure) *failure = {path, why};
            return -1;  // the old picture stays
        }
        std::shared_ptr<const PaddedBitmap> next = std::move(decoded);
        std::uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(bitmapMutex);
            bitmap = std::move(next);
            generation = ++bitmapGeneration;
        }
        if (isRunning()) {
            surface->requestRepaint(/*pictureChanged=*/true);
            std::unique_lock<std::mutex> lock(stateMutex);
            stateChanged.wait_for(lock, kPaintWait, [&] { return paintedGeneration >= generation || ended; });
        }
        if (after == OnPresented::WaitForOutput) surface->flushOutput();
        return connectionLost() ? -1 : 0;
    }

    int displayImage(const char* payload, std::size_t length, OnPresented after, PictureFailure* failure = nullptr) {
        const std::optional<std::string_view> relative = pathFromPayload(payload, length);
        if (!relative) return -1;
        const std::optional<std::string> full = fullPicturePath(*relative);
        if (!full) return -1;
        // Quoted whole, its separators too: a backslash of the line is then
        // always "\\", so that a name that spells an escape never reads as
        // the byte it names.
        logLine(LogLevel::Info, "[PLINTH] filename (%s)\r\n", quotedPath(*full).c_str());
        const std::optional<std::string> file = resolvePicturePath(root, *relative);
        if (!file) {
            if (failure) *failure = explainMissingPicture(root, *relative);
            return -1;
        }
        return displayPngFile(*file, after, failure) >= 0 ? 0 : -1;
    }

    // Returns true when the thread ended (and was joined).
    bool shutdown(int waitMs) {
        if (!thread.joinable()) return true;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            quitAsked = true;  // ends a wait for the window system
        }
        stateChanged.notify_all();
        surface->requestQuit();
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(stateMutex);
            done = stateChanged.wait_for(lock, std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs),
                                         [this] { return ended; });
        }
        if (done) {
            thread.join();
            return true;
        }
        logLine(LogLevel::Error, "[PLINTH] Display thread did not end\r\n");
        thread.detach();
        return false;
    }

    bool isRunning() const {
        std::lock_guard<std::mutex> lock(stateMutex);
        return ready && !ended;
    }

    bool connectionLost() const {
        std::lock_guard<std::mutex> lock(stateMutex);
        return lost;
    }

    std::vector<std::uint8_t> frameRgb() const {
        std::lock_guard<std::mutex> lock(frameMutex);
        if (!painted) return {};
        std::vector<std::uint8_t> rgb(frame.size());
        for (std::size_t i = 0; i < frame.size(); i += 3) {
            rgb[i] = frame[i + 2];
            rgb[i + 1] = frame[i + 1];
            rgb[i + 2] = frame[i];
        }
        return rgb;
    }

    const std::unique_ptr<platform::DisplaySurface> surface;
    const std::string root;

    std::thread thread;
    std::atomic<bool> windowCreated{false};              // the window is created once per display
    std::chrono::milliseconds waitBound{0};              // set before the thread starts
    std::function<void(const std::string&)> waitBegins;  // likewise

    mutable std::mutex stateMutex;
    std::condition_variable stateChanged;
    bool ready = false;
    bool ended = false;
    std::unique_ptr<platform::ThreadActivity> activity;  // of the display thread, once it runs
    bool lost = false;       // the thread ended because the window system's connection broke
    bool quitAsked = false;  // shutdown has begun
    std::uint64_t paintedGeneration = 0;
    std::uint64_t paints = 0;

    std::mutex bitmapMutex;
    std::shared_ptr<const PaddedBitmap> bitmap;  // none before the first picture
    std::uint64_t bitmapGeneration = 0;

    mutable std::mutex frameMutex;
    std::vector<std::uint8_t> frame;  // B, G, R; owned by the display thread
    bool painted = false;
};

InnerDisplay::InnerDisplay(std::unique_ptr<platform::DisplaySurface> surface, std::string pictureRoot)
    : impl_(std::make_unique<Impl>(std::move(surface), std::move(pictureRoot))) {}

InnerDisplay::~InnerDisplay() { shutdown(5000); }

int InnerDisplay::init(const WindowWait& wait) { return impl_ ? impl_->init(wait) : -1; }

int InnerDisplay::displayImage(const char* relativePath, OnPresented after) {
    if (!relativePath) return -1;
    return displayImage(relativePath, std::strlen(relativePath), after);
}

int InnerDisplay::displayImage(const char* payload, std::size_t length, OnPresented after) {
    return impl_ ? impl_->displayImage(payload, length, after) : -1;
}

int InnerDisplay::displayPngFile(const std::string& path, OnPresented after) {
    return impl_ ? impl_->displayPngFile(path, after) : -1;
}

int InnerDisplay::startScreensaver(OnPresented after) {
    logLine(LogLevel::Info, "[PLINTH] Start Screensaver Mode --> \r\n");
    displayImage("Images\\screensaver.png", after);  // a missing screensaver is not reported
    return 1;
}

int InnerDisplay::showStartImage() {
    if (!impl_) return -1;
    static const char kStartPicture[] = "Images\\start.png";
    PictureFailure failure;
    const int result =
        impl_->displayImage(kStartPicture, sizeof kStartPicture - 1, OnPresented::WaitForOutput, &failure);
    // The start-up ends on it, and its own line names neither file nor cause.
    if (result != 0 && !failure.path.empty())
        logLine(LogLevel::Error, "[PLINTH] Could not load >%s<: %s\r\n", quotedPath(failure.path).c_str(),
                failure.reason.c_str());
    return result;
}

void InnerDisplay::shutdown(int waitMs) {
    if (!impl_) return;
    // A thread that does not end keeps using its state: leave it to the
    // thread rather than pull it away underneath.
    if (!impl_->shutdown(waitMs)) static_cast<void>(impl_.release());
}

bool InnerDisplay::running() const { return impl_ && impl_->isRunning(); }

bool InnerDisplay::connectionLost() const { return impl_ && impl_->connectionLost(); }

std::vector<std::uint8_t> InnerDisplay::frameRgb() const {
    return impl_ ? impl_->frameRgb() : std::vector<std::uint8_t>{};
}

std::uint64_t InnerDisplay::paintCount() const {
    if (!impl_) return 0;
    std::lock_guard<std::mutex> lock(impl_->stateMutex);
    return impl_->paints;
}

// --- the controller's one display ------------------------------------------
namespace {
std::mutex& globalMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<InnerDisplay>& globalDisplay() {
    static std::unique_ptr<InnerDisplay> display;
    return display;
}
InnerDisplay* theDisplay() {
    std::lock_guard<std::mutex> lock(globalMutex());
    return globalDisplay().get();
}
}  // namespace

int initDisplay(int lostExitCode, const WindowWait& wait) {
    std::unique_ptr<platform::DisplaySurface> surface;
    const std::string mode = env::displayMode();
    if (mode == "headless") {
        surface = platform::makeHeadlessSurface(env::displayDump());
    } else if (mode == "window") {
        surface = platform::makeWindowSurface(lostExitCode);
    } else {
        logLine(LogLevel::Error, "[PLINTH] Unknown display mode (%s)\r\n", quotedPath(mode).c_str());
        return -1;
    }
    InnerDisplay* display = nullptr;
    {
        std::lock_guard<std::mutex> lock(globalMutex());
        if (globalDisplay()) return -1;  // the window is created once per run
        globalDisplay() = std::make_unique<InnerDisplay>(std::move(surface), env::mountedVolume());
        display = globalDisplay().get();
    }
    return display->init(wait);
}

int displayImage(const char* relativePath, OnPresented after) {
    InnerDisplay* display = theDisplay();
    return display ? display->displayImage(relativePath, after) : -1;
}

int displayImage(const char* payload, std::size_t length, OnPresented after) {
    InnerDisplay* display = theDisplay();
    return display ? display->displayImage(payload, length, after) : -1;
}

int displayPngFile(const std::string& fullPath, OnPresented after) {
    InnerDisplay* display = theDisplay();
    return display ? display->displayPngFile(fullPath, after) : -1;
}

int startScreensaver(OnPresented after) {
    InnerDisplay* display = theDisplay();
    if (display) return display->startScreensaver(after);
    logLine(LogLevel::Info, "[PLINTH] Start Screensaver Mode --> \r\n");
    return 1;
}

int showStartImage() {
    InnerDisplay* display = theDisplay();
    return display ? display->showStartImage() : -1;
}

bool displayConnectionLost() {
    InnerDisplay* display = theDisplay();
    return display && display->connectionLost();
}

void shutdownDisplay(int waitMs) {
    InnerDisplay* display = theDisplay();
    if (display) display->shutdown(waitMs);
}

std::vector<std::uint8_t> displayFrameRgb() {
    InnerDisplay* display = theDisplay();
    return display ? display->frameRgb() : std::vector<std::uint8_t>{};
}

}  // namespace plinth
