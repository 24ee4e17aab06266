// The inner display's X server going away under a running PLINTH: the
// controller must see the loss, say so, shut down and end with the exit
// code its launcher starts it again on, never by a signal (the X library's
// own handler ends the process from whichever thread finds the broken
// connection).
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "PlinthRig.h"
#include "PrivateXServer.h"
#include "plinth/dispatch/Dispatcher.h"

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
