// The window backend of the inner display: on a real display when there is
// one, without one (no window), and through SDL's offscreen driver so that
// the window code runs on every machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DisplayTestSupport.h"
#include "plinth/display/InnerDisplay.h"
#include "plinth/log/Log.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/XServerProbe.h"

// Last: Xlib's macros (None, Bool, Status) would meet the headers above.
#include "XStacking.h"

namespace plinth {
namespace {
// What a window whose connection breaks beyond report would end the process with.
constexpr int kLostExitCode = 6;

// The window goes to the X server unless SDL_VIDEODRIVER names another driver.
bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    return x11 && *x11;
}

bool haveX11Tools() {
    const char* x11 = std::getenv("DISPLAY");
    return x11 && *x11 && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The pointer position as the X server has it, through xdotool (another
// client, so nothing of SDL's own pointer state is involved).
bool pointerLocation(int& x, int& y) {
    FILE* out = ::popen("xdotool getmouselocation", "r");
    if (!out) return false;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof(line), out) != nullptr;
    ::pclose(out);
    return read && std::sscanf(line, "x:%d y:%d", &x, &y) == 2;
}

bool sdlHasDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

class WindowDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([](LogLevel, const std::string&) {});
        ASSERT_TRUE(test::writeSolid(volume / "p.png", 400, 300, {9, 99, 199}));
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        setLogSink({});
    }
    void showsAPicture() {
        InnerDisplay display(platform::makeWindowSurface(kLostExitCode), volume.path());
        ASSERT_EQ(display.init(), 0);
        EXPECT_EQ(display.displayImage("P.PNG"), 0);
        EXPECT_GE(display.paintCount(), 1u);
        EXPECT_EQ(test::pixelAt(display.frameRgb(), InnerDisplay::kWidth, 799, 599), (test::Rgb{9, 99, 199}));
        display.shutdown();
        EXPECT_FALSE(display.running());
    }
    test::TempDir volume;
};

TEST_F(WindowDisplay, ShowsAPictureOnTheRealDisplay) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    showsAPicture();
}

// The person under test must not find a pointer on the inner display: one
// moved over it is put back into the operator's area.
TEST_F(WindowDisplay, PointerOverTheDisplayGoesBackAboveIt) {
    if (!haveX11Tools()) GTEST_SKIP() << "no X11 display with xdotool";
    InnerDisplay display(platform::makeWindowSurface(kLostExitCode), volume.path());
    ASSERT_EQ(display.init(), 0);
    ASSERT_EQ(display.displayImage("p.png"), 0);
    int x = -1;
    int y = -1;
    for (const std::string target : {"300 900", "799 1100", "20 650"}) {
        ASSERT_EQ(std::system(("xdotool mousemove " + target).c_str()), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(pointerLocation(x, y));
        } while (y > 580 && std::chrono::steady_clock::now() < deadline);
        EXPECT_LE(y, 580) << "pointer moved to " << target;
        EXPECT_TRUE(x >= 0 && x <= 799) << x;
    }
    display.shutdown();
}

// The inner display takes no input: neither its first show nor its raise at
// a picture takes the keyboard from the operator's window, which keeps it
// where no window manager runs (the demo's screen) as elsewhere.
TEST_F(WindowDisplay, LeavesTheKeyboardFocusOnTheOperatorsWindow) {
    if (!haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const Window root = DefaultRootWindow(x);
    const Window panel = XCreateSimpleWindow(x, root, 0, 0, 800, 480, 0, 0, 0);
    XMapWindow(x, panel);
    const auto within5s = [](auto holds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!holds() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return holds();
    };
    const auto viewable = [&] { return testsupport::viewableChildren(x, root); };
    ASSERT_TRUE(within5s([&] { return viewable().size() == 1; }));
    XSetInputFocus(x, panel, RevertToParent, CurrentTime);
    const auto focus = [x] {
        XSync(x, False);
        Window holder = 0;
        int revert = 0;
        XGetInputFocus(x, &holder, &revert);
        return holder;
    };
    ASSERT_EQ(focus(), panel);
    {
        InnerDisplay display(platform::makeWindowSurface(kLostExitCode), volume.path());
        ASSERT_EQ(display.init(), 0);
        ASSERT_TRUE(within5s([&] { return viewable().size() == 2; }));
        EXPECT_EQ(focus(), panel) << "after the inner display showed";
        // The panel in front, as the operator's window stands between pictures.
        XRaiseWindow(x, panel);
        ASSERT_TRUE(within5s([&] { return viewable().back() == panel; }));
        ASSERT_EQ(display.displayImage("p.png"), 0);
        EXPECT_TRUE(within5s([&] { return viewable().back() != panel; })) << "the picture did not raise it";
        EXPECT_EQ(focus(), panel) << "after a picture raised the inner display";
        display.shutdown();
    }
    XCloseDisplay(x);
}

TEST_F(WindowDisplay, WithoutADisplayThereIsNoWindow) {
    if (haveDisplay()) GTEST_SKIP() << "a display is present";
    unsetenv("SDL_VIDEODRIVER");
    InnerDisplay display(platform::makeWindowSurface(kLostExitCode), volume.path());
    EXPECT_EQ(display.init(), -1);
}

// With DISPLAY unset the surface names no display and says why, rather
// than SDL's word for a driver it could not start.
TEST_F(WindowDisplay, WithDisplayUnsetTheReasonSaysSo) {
    const char* was = std::getenv("DISPLAY");
    const std::string saved = was ? was : "";
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const auto surface = platform::makeWindowSurface(kLostExitCode);
    std::string reason;
    EXPECT_EQ(surface->create(0, 600, 800, 600, reason), platform::CreateResult::NoWindowSystem);
    EXPECT_EQ(reason, "DISPLAY is not set");
    EXPECT_EQ(surface->displayName(), "");
    if (was) setenv("DISPLAY", saved.c_str(), 1);
}

// Also where x11 follows it in the list: a driver that is there before x11
// is SDL's to take, and the X server is neither asked nor needed.
TEST_F(WindowDisplay, ShowsAPictureThroughTheOffscreenDriver) {
    if (!sdlHasDriver("offscreen")) GTEST_SKIP() << "SDL has no offscreen driver";
    const char* was = std::getenv("DISPLAY");
    const std::string saved = was ? was : "";
    unsetenv("DISPLAY");
    for (const char* setting : {"offscreen", "Offscreen,x11"}) {
        SCOPED_TRACE(setting);
        setenv("SDL_VIDEODRIVER", setting, 1);
        showsAPicture();
    }
    if (was) setenv("DISPLAY", saved.c_str(), 1);
}

// An X server's reason reaches the log on one line, quoted as a file's
// text is: nothing of it acts on a terminal, it stays valid UTF-8, and text
// that spells an escape never reads as the byte.
TEST(XServerReason, IsQuotedOnOneLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Authorization required, but no authorization protocol specified\n",
         "Authorization required, but no authorization protocol specified"},
        {"  first\r\n\n second  \n", "first; second"},
        {"ESC \x1b[31m, CSI \xc2\x9b, DEL \x7f", "ESC \\x1b[31m, CSI \\xc2\\x9b, DEL \\x7f"},
        {"no UTF-8 \xff\xc3", "no UTF-8 \\xff\\xc3"},
        {"spelt \\x1b", "spelt \\\\x1b"},
        {"\xc3\xa4 stays", "\xc3\xa4 stays"},
        {" \n\t\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::oneLine(c.text), c.line) << c.text;
}

}  // namespace
}  // namespace plinth
