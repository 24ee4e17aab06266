// The window backend of the inner display: on a real display when there is
// one, without one (no window), and through SDL's offscreen driver so that
// the window code runs on every machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "DisplayTestSupport.h"
#include "display/InnerDisplay.h"
#include "log/Log.h"
#include "platform/display/DisplaySurface.h"

namespace plinth {
namespace {

bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool sdlHasDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

class WindowDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([](const std::string&) {});
        ASSERT_TRUE(test::writeSolid(volume / "p.png", 400, 300, {9, 99, 199}));
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        setLogSink({});
    }
    void showsAPicture() {
        InnerDisplay display(platform::makeWindowSurface(), volume.path());
        ASSERT_EQ(display.init(), 0);
        EXPECT_EQ(display.displayImage("P.PNG"), 0);
        EXPECT_GE(display.paintCount(), 1u);
        EXPECT_EQ(test::pixelAt(display.frameRgb(), InnerDisplay::kWidth, 799, 599),
                  (test::Rgb{9, 99, 199}));
        display.shutdown();
        EXPECT_FALSE(display.running());
    }
    test::TempDir volume;
};

TEST_F(WindowDisplay, ShowsAPictureOnTheRealDisplay) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY / WAYLAND_DISPLAY unset)";
    showsAPicture();
}

TEST_F(WindowDisplay, WithoutADisplayThereIsNoWindow) {
    if (haveDisplay()) GTEST_SKIP() << "a display is present";
    unsetenv("SDL_VIDEODRIVER");
    InnerDisplay display(platform::makeWindowSurface(), volume.path());
    EXPECT_EQ(display.init(), -1);
}

TEST_F(WindowDisplay, ShowsAPictureThroughTheOffscreenDriver) {
    if (!sdlHasDriver("offscreen")) GTEST_SKIP() << "SDL has no offscreen driver";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    showsAPicture();
}

}  // namespace
}  // namespace plinth
