// PLINTH's start-up meeting no window system: the device's X session not up
// yet, or its server killed and a new one coming on the same display. The
// start-up waits for it, bounded, at its display step, before anything
// listens; after the bound it fails as before, naming the display and the
// reason. The display number of a killed server stays the test's own
// (PrivateXServer reserves it), so no other test's server comes up there.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "PlinthRig.h"
#include "PrivateXServer.h"

// Last: Xlib's macros (None, Bool, Status) must meet no other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace linktest;
using namespace plinthtest;
using testsupport::PrivateXServer;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 1200;
// A point of the inner display's window (800 x 600 at 0,600).
constexpr int kProbeX = 400;
constexpr int kProbeY = 900;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Waits until the X server shows colour at (x, y) of its screen; false after
// timeoutMs. The test's own connection is closed again before it returns,
// so that a server killed later does not take the test with it.
bool waitForScreenPixel(const std::string& display, int x, int y, Rgb colour, int timeoutMs) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    const Window root = DefaultRootWindow(connection);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool shown = false;
    while (!shown && Clock::now() < deadline) {
        if (XImage* image = XGetImage(connection, root, x, y, 1, 1, AllPlanes, ZPixmap)) {
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            shown =
                ((pixel >> 16) & 0xFF) == colour.r && ((pixel >> 8) & 0xFF) == colour.g && (pixel & 0xFF) == colour.b;
        }
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(connection);
    return shown;
}

bool displayImageSucceeds(const PlinthRig& rig) {
    const int client = rig.connectNormal(20000);
    if (client < 0) return false;
    const bool ok = exchange(client, packet("DISPLAY_IMAGE", text("images/quadrants.png")), 2) ==
                    Words{"RE_RECEIVED", "RE_SUCCESS"};
    ::close(client);
    return ok;
}

class PlinthDisplayWait : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    }
};

// The X server killed under a supervised PLINTH, and a new one on the same
// display after a gap: the new start waits for it and comes up on it.
class PlinthDisplayComesBack : public PlinthDisplayWait, public ::testing::WithParamInterface<int> {};

TEST_P(PlinthDisplayComesBack, AfterTheGap) {
    const int gapMs = GetParam();
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.supervised = true;
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(displayImageSucceeds(rig)) << rig.log();

    server.kill(SIGKILL);
    const Clock::time_point killed = Clock::now();
    ASSERT_TRUE(rig.waitForLog("supervise-plinth: PLINTH ended with exit code 6: starting it again", 20000))
        << rig.log();
    std::this_thread::sleep_until(killed + std::chrono::milliseconds(gapMs));

    const Clock::time_point starting = Clock::now();
    PrivateXServer again = PrivateXServer::replacing(server, kScreenWidth, kScreenHeight);
    ASSERT_EQ(again.name(), server.name()) << "no X server came up again";
    const Clock::time_point up = Clock::now();
    ASSERT_TRUE(waitForScreenPixel(again.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    // The figure the wait is about: how soon the device shows its picture
    // once its X server is back.
    std::printf("X server back after %d ms: took clients %.3f s after its start, start picture %.3f s later\n", gapMs,
                std::chrono::duration<double>(up - starting).count(), secondsSince(up));
    ::testing::Test::RecordProperty("firstPictureMs", static_cast<int>(secondsSince(up) * 1000));

    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_TRUE(rig.running());
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
    // However long the wait, it begins and ends with one line each.
    EXPECT_LE(rig.countInLog("[PLINTH] No window system for the display >" + server.name() + "<"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + server.name() + "<"),
              rig.countInLog("[PLINTH] Window system for the display >" + server.name() + "< found after"))
        << rig.log();
}

INSTANTIATE_TEST_SUITE_P(Gaps, PlinthDisplayComesBack, ::testing::Values(500, 2000, 5000),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// No X server within the bound: the start-up fails as it always did, now
// naming the display and SDL's reason, and without SDL's own chatter (here
// SDL chooses its driver itself, and there is no XDG_RUNTIME_DIR, as under
// a service).
TEST_F(PlinthDisplayWait, NoServerWithinTheBoundEndsTheStartUp) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.videoDriver = "";
    options.supervised = true;
    options.environment = {"PLINTH_DISPLAY_WAIT=1", "XDG_RUNTIME_DIR="};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(displayImageSucceeds(rig)) << rig.log();

    server.kill(SIGKILL);
    EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
    const std::string log = rig.log();
    const std::string lines[] = {
        "supervise-plinth: PLINTH ended with exit code 6: starting it again\n",
        "[PLINTH] No window system for the display >" + server.name() +
            "<: x11 not available; waiting up to 1 s for it\n",
        "[PLINTH] No window system for the display >" + server.name() + "< within 1 s: x11 not available\n",
        "[PLINTH] Failed to initialize display!!\n",
    };
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const std::size_t at = log.find(line, from);
        EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        if (at != std::string::npos) from = at + line.size();
    }
    EXPECT_EQ(log.find("XDG_RUNTIME_DIR"), std::string::npos) << log;
}

// The X session comes up after PLINTH (a device whose session starts late).
TEST_F(PlinthDisplayWait, AServerThatComesAfterTheStartIsWaitedFor) {
    // A number of the test's own, its server gone before PLINTH starts.
    PrivateXServer early(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(early.name().empty()) << "no X server came up";
    const std::string name = early.name();
    early.kill(SIGTERM);
    RigOptions options;
    options.windowOn = name;
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("[PLINTH] No window system for the display >" + name + "<", 20000)) << rig.log();
    // Nothing listens while it waits.
    EXPECT_LT(PlinthRig::connectTo(rig.normalPort(), 200), 0);

    std::this_thread::sleep_until(started + std::chrono::seconds(3));
    PrivateXServer server = PrivateXServer::replacing(early, kScreenWidth, kScreenHeight);
    ASSERT_EQ(server.name(), name) << "no X server came up";
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + name + "<"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] Window system for the display >" + name + "< found after"), 1u) << rig.log();
}

// A stop while it waits ends PLINTH at once and cleanly, as the signal asked.
TEST_F(PlinthDisplayWait, SigtermDuringTheWaitEndsItPromptly) {
    PrivateXServer gone(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(gone.name().empty()) << "no X server came up";
    gone.kill(SIGTERM);
    RigOptions options;
    options.windowOn = gone.name();
    options.environment = {"PLINTH_DISPLAY_WAIT=60"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("waiting up to 60 s for it", 20000)) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    EXPECT_EQ(rig.countInLog("the wait ends with the shut-down"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
}

}  // namespace
