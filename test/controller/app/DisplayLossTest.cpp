// The inner display's X server going away under a running PLINTH: the
// controller must see the loss, say so, shut down and end with the exit
// code its launcher starts it again on, never by a signal (the X library's
// own handler ends the process from whichever thread finds the broken
// connection), also when the break lands inside one Xlib call of SDL's.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthRig.h"
#include "PrivateXServer.h"
#include "plinth/dispatch/Dispatcher.h"

// Last, with the one helper that uses it: Xlib's macros (None, Bool,
// Status) must meet no other header.
#include <X11/Xlib.h>

#include "XStacking.h"

using namespace linktest;
using namespace plinthtest;
using testsupport::PrivateXServer;

namespace {

constexpr int kRounds = 20;

// Keeps pictures coming (each a paint on the display thread and a wake-up
// of it from the command loop) until the connection closes.
void showPicturesUntilClosed(int client, const std::atomic<bool>& stop) {
    const Bytes requests[] = {packet("DISPLAY_IMAGE", text("images/quadrants.png")),
                              packet("DISPLAY_IMAGE", text("Images/start.png"))};
    for (unsigned i = 0; !stop; ++i) {
        if (exchange(client, requests[i % 2], 2).size() != 2) return;
    }
}

TEST(PlinthDisplayLoss, XServerKilledUnderItEndsItWithTheDisplayLostCode) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    for (int round = 0; round < kRounds; ++round) {
        // Killed outright or told to end; while idle or while pictures come.
        const int xSignal = round % 2 == 0 ? SIGKILL : SIGTERM;
        const bool busy = (round / 2) % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round) + (xSignal == SIGKILL ? ", SIGKILL" : ", SIGTERM") +
                     (busy ? ", showing pictures" : ", idle"));

        PrivateXServer server(800, 1200);
        ASSERT_FALSE(server.name().empty()) << "no X server came up";
        RigOptions options;
        options.windowOn = server.name();
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        // The ports listen only after the window is up and shows the start picture.
        const int client = rig.connectNormal();
        ASSERT_GE(client, 0) << rig.log();
        ASSERT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"}) << rig.log();

        std::atomic<bool> stop{false};
        std::thread pictures;
        if (busy) {
            pictures = std::thread([&] { showPicturesUntilClosed(client, stop); });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        server.kill(xSignal);

        const int code = rig.waitExit(15000);
        stop = true;
        ::shutdown(client, SHUT_RDWR);
        if (pictures.joinable()) pictures.join();
        ::close(client);

        EXPECT_EQ(rig.endSignal(), 0) << rig.log();
        EXPECT_EQ(code, plinth::kExitDisplayLost) << rig.log();
        EXPECT_EQ(rig.countInLog("[PLINTH] Display connection lost\n"), 1u) << rig.log();
        EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
        // The shut-down ran: it gives the serial lines back as it closes them.
        EXPECT_FALSE(heldExclusively(rig.console().path()));
        EXPECT_FALSE(heldExclusively(rig.usb().path()));
        if (::testing::Test::HasFailure()) return;
    }
}

// A break that lands inside one Xlib call of SDL's on the display thread,
// while the call waits for its reply: SDL, written for an exit handler that
// never returns, would go on with what the failed call left (here the null
// modifier map of a failed XGetModifierMapping, which it reads at once). A
// server killed from outside seldom lands there; the preloaded library
// shuts the window's connection inside the Nth XGetModifierMapping
// (XBreakPreload.cpp). SDL calls it twice (the num-lock mask, then the
// scroll-lock mask) each time it sets its keyboard state to the server's:
// calls 1 and 2 as it makes the window. The window never takes the focus
// itself, so the rest come from another client that gives it the focus
// while PLINTH runs: 3 and 4 as the window gets it, 5 and 6 when the server
// then sends the keys' state, 7 on when it gets the focus back after the
// client took it away.
struct CallBroken {
    const char* name;
    int call;
    int gifts;  // how often another client gives the window the focus
};

const CallBroken kCallsBroken[] = {
    {"FocusNumLock", 3, 1},        {"FocusScrollLock", 4, 1},  {"KeysStateNumLock", 5, 1},
    {"KeysStateScrollLock", 6, 1}, {"FocusBackNumLock", 7, 2},
};

void PrintTo(const CallBroken& broken, std::ostream* os) { *os << broken.name; }

std::string callLine(int call, const char* after) {
    return "[X-BREAK] XGetModifierMapping call " + std::to_string(call) + after + "\n";
}

// The library in PLINTH's environment. Under ASan it comes before the
// sanitizer's runtime in the list of libraries, which ASan refuses unless
// told that this order is meant.
std::vector<std::string> breakingInside(int call) {
    std::vector<std::string> environment{std::string("LD_PRELOAD=") + X_BREAK_PRELOAD,
                                         "MIRELTA_X_BREAK_CALL=" + std::to_string(call)};
    if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && *asan)
        environment.push_back(std::string("ASAN_OPTIONS=") + asan + ":verify_asan_link_order=0");
    return environment;
}

// Another client of the server takes the keyboard focus from the window on
// top (PLINTH's, the only one) and gives it back.
bool takeFocusAndGiveItBack(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    const std::vector<Window> windows = testsupport::viewableChildren(connection, DefaultRootWindow(connection));
    if (!windows.empty()) {
        XSetInputFocus(connection, None, RevertToNone, CurrentTime);
        XSync(connection, False);
        XSetInputFocus(connection, windows.back(), RevertToNone, CurrentTime);
        XSync(connection, False);
    }
    XCloseDisplay(connection);
    return !windows.empty();
}

class PlinthDisplayLostInACall : public ::testing::TestWithParam<CallBroken> {};

TEST_P(PlinthDisplayLostInACall, EndsItWithTheDisplayLostCode) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    const CallBroken& broken = GetParam();
    PrivateXServer server(800, 1200);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.environment = breakingInside(broken.call);
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());

    const int client = rig.connectNormal();
    ASSERT_GE(client, 0) << rig.log();
    const Words answer = exchange(client, packet("PING"), 1);
    ::close(client);
    ASSERT_EQ(answer, Words{"RE_SUCCESS"}) << rig.log();
    // Each gift once SDL has been through the calls of the one before (the
    // window's making for the first): the last gift's calls hold the one
    // broken.
    for (int gift = 0; gift < broken.gifts; ++gift) {
        ASSERT_TRUE(rig.waitForLog(callLine(2 + 4 * gift, ""))) << rig.log();
        ASSERT_TRUE(takeFocusAndGiveItBack(server.name())) << rig.log();
    }

    const int code = rig.waitExit(15000);
    ASSERT_EQ(rig.countInLog(callLine(broken.call, ": connection shut")), 1u) << "the call never came\n" << rig.log();
    EXPECT_EQ(rig.endSignal(), 0) << rig.log();
    EXPECT_EQ(code, plinth::kExitDisplayLost) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] Display connection lost\n"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display"), 0u) << rig.log();
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
    // The shut-down ran (the handler's own end gives nothing back).
    EXPECT_FALSE(heldExclusively(rig.console().path()));
    EXPECT_FALSE(heldExclusively(rig.usb().path()));
}

INSTANTIATE_TEST_SUITE_P(Inside, PlinthDisplayLostInACall, ::testing::ValuesIn(kCallsBroken),
                         [](const ::testing::TestParamInfo<CallBroken>& info) { return std::string(info.param.name); });

// The demo's supervisor starts PLINTH again after a lost display, as the
// device's unit does (DisplayWaitTest.cpp follows the new start to a new
// server).
TEST(PlinthDisplayLoss, TheSupervisorStartsItAgain) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    PrivateXServer server(800, 1200);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.supervised = true;
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal();
    ASSERT_GE(client, 0) << rig.log();
    ::close(client);

    server.kill(SIGKILL);
    ASSERT_TRUE(rig.waitForLog("supervise-plinth: PLINTH ended with exit code 6: starting it again", 20000))
        << rig.log();
    // The second start's banner: PLINTH really runs again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rig.countInLog("has started from") < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(rig.countInLog("has started from"), 2u) << rig.log();
}

}  // namespace
