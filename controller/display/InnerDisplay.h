#pragma once
// The inner display: a display thread owns an 800 x 600 surface (an SDL2
// window, or a headless framebuffer chosen by PLINTH_DISPLAY) and tiles the
// current picture over it. Pictures lie under PLINTH_MOUNTED_VOLUME.
#include <cstddef>
#include <cstdint>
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

// 0 thread and surface ready; -1 otherwise (within 3000 ms). lostExitCode:
// what the window ends the process with where its broken connection cannot
// be reported (makeWindowSurface).
int initDisplay(int lostExitCode);
// relativePath: NUL-terminated 8-bit text relative to the picture volume
// ("images/x.png", "Images\\start.png"). 0 shown; -1 not shown (the old frame stays).
int displayImage(const char* relativePath, OnPresented after = OnPresented::WaitForOutput);
// The same for a packet payload of length bytes: the path runs to the first
// NUL; a payload with anything but NUL bytes after that is refused (-1).
int displayImage(const char* payload, std::size_t length, OnPresented after = OnPresented::WaitForOutput);
// 0 shown; -1 cannot be decoded, or the display's connection is lost
int displayPngFile(const std::string& fullPath, OnPresented after = OnPresented::WaitForOutput);
int startScreensaver(OnPresented after = OnPresented::WaitForOutput);  // always 1
int showStartImage();                                                  // 0 / -1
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
    static constexpr int kInitWaitMs = 3000;

    InnerDisplay(std::unique_ptr<platform::DisplaySurface> surface, std::string pictureRoot);
    ~InnerDisplay();  // shutdown(5000)
    InnerDisplay(const InnerDisplay&) = delete;
    InnerDisplay& operator=(const InnerDisplay&) = delete;

    int init();  // starts the display thread; once per display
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
