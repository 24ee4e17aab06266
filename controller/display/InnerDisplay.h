#pragma once
// The inner display: a display thread owns an 800 x 600 surface (an SDL2
// window, or a headless framebuffer chosen by PLINTH_DISPLAY) and tiles the
// current picture over it. Pictures lie under PLINTH_MOUNTED_VOLUME.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plinth {

namespace platform {
class DisplaySurface;
}

// What showing a picture waits for once its frame is presented: also for
// what the surface writes out of it (the headless dump), for a caller that
// reads that next; or nothing more, for a command, whose answer must not
// wait for the dump (it follows on the surface's own thread).
enum class OnPresented { WaitForOutput, Return };

// How long the start-up waits for a window system that is not there yet (a
// device's X session may come up after the controller, or come back after
// a loss), and what ends that wait early.
struct WindowWait {
    std::chrono::milliseconds bound{0};  // 0: not at all
    // Asked again and again while init waits; true ends the wait (init -1).
    std::function<bool()> stopRequested;
    // Told on the display thread when the wait begins (the window system
    // named is not there yet); may be empty.
    std::function<void(const std::string& displayName)> waitBegins = nullptr;
};

// 0 thread and surface ready; -1 otherwise (once the display thread gave
// up, past wait.bound while the window system is missing, or has not run for
// InnerDisplay::kInitWaitMs past it, or at the stop), also where the window
// came up and its connection broke before init returned
// (displayConnectionLost then tells). lostExitCode: what the
// window ends the process with where its broken connection cannot be
// reported (makeWindowSurface).
int initDisplay(int lostExitCode, const WindowWait& wait = {});
// relativePath: NUL-terminated 8-bit text relative to the picture volume
// ("images/x.png", "Images\\start.png"). 0 shown; -1 not shown (the old frame stays).
int displayImage(const char* relativePath, OnPresented after = OnPresented::WaitForOutput);
// The same for a packet payload of length bytes: the path runs to the first
// NUL; a payload with anything but NUL bytes after that is refused (-1).
int displayImage(const char* payload, std::size_t length, OnPresented after = OnPresented::WaitForOutput);
// 0 shown; -1 cannot be decoded, or the display's connection is lost
int displayPngFile(const std::string& fullPath, OnPresented after = OnPresented::WaitForOutput);
int startScreensaver(OnPresented after = OnPresented::WaitForOutput);  // always 1
// 0 / -1; a start picture that cannot be shown is named with the reason in the log.
int showStartImage();
// The display thread has ended because the connection to the window system
// broke (it logged kConnectionLostLine): the display cannot show anything more.
bool displayConnectionLost();
// Asks the display thread to end and waits at most waitMs for it.
void shutdownDisplay(int waitMs = 5000);
// The 800 x 600 frame last painted, as RGB rows (800 * 3 bytes each, top row
// first); empty before the first picture or before initDisplay.
std::vector<std::uint8_t> displayFrameRgb();

// One inner display on a given surface with a given picture folder; the
// functions above drive the one PLINTH_DISPLAY chooses. Not copyable.
class InnerDisplay {
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 600;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kInitWaitMs = 5000;

    InnerDisplay(std::unique_ptr<platform::DisplaySurface> surface, std::string pictureRoot);
    ~InnerDisplay();  // shutdown(5000)
    InnerDisplay(const InnerDisplay&) = delete;
    InnerDisplay& operator=(const InnerDisplay&) = delete;

    // Starts the display thread; once per display. While the surface finds no
    // window system it is tried again until wait.bound has passed, with one
    // log line as that wait begins and one as it ends.
    int init(const WindowWait& wait = {});
    int displayImage(const char* relativePath, OnPresented after = OnPresented::WaitForOutput);
    int displayImage(const char* payload, std::size_t length, OnPresented after = OnPresented::WaitForOutput);
    // path: a file path on this machine. Once the display thread runs, returns
    // after the new picture has been painted (or after a bounded wait), and
    // with WaitForOutput after the surface has written it out.
    int displayPngFile(const std::string& path, OnPresented after = OnPresented::WaitForOutput);
    int startScreensaver(OnPresented after = OnPresented::WaitForOutput);
    int showStartImage();
    void shutdown(int waitMs = 5000);

    bool running() const;                        // the display thread is alive
    bool connectionLost() const;                 // as displayConnectionLost
    std::vector<std::uint8_t> frameRgb() const;  // as displayFrameRgb
    std::uint64_t paintCount() const;            // frames presented so far

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plinth
