// PLINTH's start-up meeting no window system: the device's X session not up
// yet, or its server killed and a new one coming on the same display. The
// start-up waits for it, bounded, at its display step, before anything
// listens; after the bound it fails as before, naming the display and the
// reason. The display number of a killed server stays the test's own
// (PrivateXServer reserves it), so no other test's server comes up there.
// Each test's own waits end well before ctest's time-out (120 s), so that
// a failure ends with its verdict and PLINTH's last lines, not a bare
// time-out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "DelayingXFront.h"
#include "PlinthRig.h"
#include "PrivateNetwork.h"
#include "PrivateXServer.h"
#include "SilentPeer.h"
#include "TempFolder.h"

// Last: Xlib's macros (None, Bool, Status) must meet no other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace linktest;
using namespace plinthtest;
using testsupport::PrivateXServer;
using testsupport::TempDir;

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

// Lets the local user that runs the test (and so PLINTH) into the server
// from now on, as `xhost +si:localuser:NAME` does, over a connection that
// brings the server's cookie.
bool grantLocalUser(const std::string& display, const std::string& cookie) {
    static char name[] = "MIT-MAGIC-COOKIE-1";
    std::string data = cookie;
    XSetAuthorization(name, static_cast<int>(sizeof name - 1), data.data(), static_cast<int>(data.size()));
    Display* connection = XOpenDisplay(display.c_str());
    XSetAuthorization(nullptr, 0, nullptr, 0);
    if (!connection) return false;
    const passwd* user = ::getpwuid(::geteuid());
    std::string type = "localuser";
    std::string value = user ? user->pw_name : "";
    XServerInterpretedAddress address{};
    address.typelength = static_cast<int>(type.size());
    address.type = type.data();
    address.valuelength = static_cast<int>(value.size());
    address.value = value.data();
    XHostAddress host{FamilyServerInterpreted, static_cast<int>(sizeof address), reinterpret_cast<char*>(&address)};
    XAddHost(connection, &host);
    XSync(connection, False);
    XCloseDisplay(connection);
    return user != nullptr;
}

// The lines of text from the one that begins with first up to the one that
// begins with last, both counted; 0 when either is missing.
std::size_t linesFromTo(const std::string& text, const std::string& first, const std::string& last) {
    const std::size_t from = text.find(first);
    if (from == std::string::npos) return 0;
    const std::size_t to = text.find(last, from);
    if (to == std::string::npos) return 0;
    std::size_t lines = 1;
    for (std::size_t i = from; i < to; ++i) lines += text[i] == '\n';
    return lines;
}

class PlinthDisplayWait : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    }
    // A display of the test's own with no server on it (the number stays
    // reserved while the object lives); no name when none came up.
    static PrivateXServer serverGone() {
        PrivateXServer server(kScreenWidth, kScreenHeight);
        server.kill(SIGTERM);
        return server;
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

// The device's X server is up before PLINTH but lets it in only later (the
// session's xhost grant for PLINTH's user, or its cookie written where
// XAUTHORITY points, comes after PLINTH's start). PLINTH waits, says once
// that the server refused it and in the server's words (the X library would
// print them, and an empty line, at every try), and comes up once let in.
struct RefusalCase {
    const char* name;
    bool wrongCookie;  // PLINTH's XAUTHORITY holds another cookie (else it is not there)
    const char* serverSays;
    bool grantByCookie;  // let in by the right cookie in its file (else by a grant for its user)
};

class PlinthDisplayRefused : public PlinthDisplayWait, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PlinthDisplayRefused, UntilItIsLetIn) {
    const RefusalCase& c = GetParam();
    TempDir auth("xauth");
    const std::string cookie = PrivateXServer::newCookie();
    ASSERT_TRUE(PrivateXServer::writeAuthority(auth / "server", cookie));
    if (c.wrongCookie) {
        ASSERT_TRUE(PrivateXServer::writeAuthority(auth / "plinth", PrivateXServer::newCookie()));
    }
    PrivateXServer server(kScreenWidth, kScreenHeight, auth / "server");
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.xauthority = auth / "plinth";
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(rig.start());
    // The line names the cookie file the question was given, and says
    // where there is none.
    const std::string cookieFile = c.wrongCookie ? "cookie file >" + (auth / "plinth") + "<"
                                                 : "no cookie file: >" + (auth / "plinth") + "< does not exist";
    const std::string refusal = "[PLINTH] The window system for the display >" + server.name() +
                                "< refused the connection: " + c.serverSays + " (" + cookieFile +
                                "); waiting up to 30 s for it\n";
    ASSERT_TRUE(rig.waitForLog(refusal, 20000)) << rig.log();
    EXPECT_LT(PlinthRig::connectTo(rig.normalPort(), 200), 0);

    std::this_thread::sleep_until(started + std::chrono::seconds(2));
    if (c.grantByCookie) {
        ASSERT_TRUE(PrivateXServer::writeAuthority(auth / "plinth", cookie));
    } else {
        ASSERT_TRUE(grantLocalUser(server.name(), cookie));
    }
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();

    const std::string log = rig.log();
    EXPECT_EQ(rig.countInLog(c.serverSays), 1u) << log;
    EXPECT_EQ(rig.countInLog("refused the connection"), 1u) << log;
    EXPECT_EQ(rig.countInLog("not available"), 0u) << log;
    const std::string found = "[PLINTH] Window system for the display >" + server.name() + "< found after";
    EXPECT_EQ(rig.countInLog(found), 1u) << log;
    // Over the seconds of the wait (some 40 tries), the two lines alone.
    EXPECT_EQ(linesFromTo(log, refusal, found), 2u) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Grants, PlinthDisplayRefused,
    ::testing::Values(RefusalCase{"NoCookieThenAGrant", false,
                                  "Authorization required, but no authorization protocol specified", false},
                      RefusalCase{"AWrongCookieThenTheRightOne", true, "Invalid MIT-MAGIC-COOKIE-1 key", true}),
    [](const auto& info) { return std::string(info.param.name); });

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

// SDL sent to Wayland (SDL_VIDEODRIVER), with no runtime folder, as under a
// service: Wayland's library complains on stderr at every try of the wait;
// the log has it once.
TEST_F(PlinthDisplayWait, WhatTheLibrariesWriteAtEveryTryIsToldOnce) {
    const PrivateXServer gone = serverGone();
    ASSERT_FALSE(gone.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = gone.name();
    options.videoDriver = "wayland";
    options.environment = {"PLINTH_DISPLAY_WAIT=2", "XDG_RUNTIME_DIR="};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
    EXPECT_EQ(rig.countInLog("XDG_RUNTIME_DIR is invalid"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + gone.name() + "< within 2 s"), 1u)
        << rig.log();
}

// A PLINTH_DISPLAY_WAIT not taken as written is told in one line, with the
// wait used instead: the most for a number above it, else the default.
TEST_F(PlinthDisplayWait, ASettingNotTakenAsWrittenIsTold) {
    const PrivateXServer gone = serverGone();
    ASSERT_FALSE(gone.name().empty()) << "no X server came up";
    const std::string above = "< is above the most of 86400 s: waiting up to 86400 s\n";
    const std::string other = "< is not a number of seconds from 0 to 86400: waiting up to the default 60 s\n";
    const struct {
        const char* text;
        std::string told;  // after ">text"; empty: nothing told
        int seconds;
    } cases[] = {
        {"86400", "", 86400}, {"86401", above, 86400}, {"100000", above, 86400},
        {"-1", other, 60},    {"5s", other, 60},       {" 5", other, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(">") + c.text + "<");
        RigOptions options;
        options.windowOn = gone.name();
        options.environment = {std::string("PLINTH_DISPLAY_WAIT=") + c.text};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        EXPECT_TRUE(rig.waitForLog("waiting up to " + std::to_string(c.seconds) + " s for it\n", 10000)) << rig.log();
        if (!c.told.empty()) {
            EXPECT_EQ(rig.countInLog(std::string("[PLINTH] PLINTH_DISPLAY_WAIT >") + c.text + c.told), 1u) << rig.log();
        }
        EXPECT_EQ(rig.countInLog("PLINTH_DISPLAY_WAIT"), c.told.empty() ? 0u : 1u) << rig.log();
        rig.signal(SIGTERM);
        EXPECT_EQ(rig.waitExit(8000), -1);
    }
}

// A stop while it waits ends PLINTH at once and cleanly, as the signal asked.
TEST_F(PlinthDisplayWait, SigtermDuringTheWaitEndsItPromptly) {
    const PrivateXServer gone = serverGone();
    ASSERT_FALSE(gone.name().empty()) << "no X server came up";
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

// A host by name that the probe did not reach (one that no name server
// knows): SDL is not started on it, as its own look-up of the name is bounded
// by nothing but the resolver. The wait waits for it as for any server not
// there, to its bound or to a stop.
TEST_F(PlinthDisplayWait, AHostByNameNotReachedIsWaitedForWithoutSdl) {
    const std::string display = "nosuch.invalid:5";
    const std::string state = "[PLINTH] No window system for the display >" + display + "<";
    const std::string reason = "no X server was reached at its host by name";
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "a stop during the wait" : "to the wait's bound");
        RigOptions options;
        options.windowOn = display;
        options.environment = {std::string("PLINTH_DISPLAY_WAIT=") + (stop ? "60" : "2")};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        const std::string waiting = state + ": " + reason + "; waiting up to " + (stop ? "60" : "2") + " s for it\n";
        ASSERT_TRUE(rig.waitForLog(waiting, 20000)) << rig.log();
        if (stop) {
            rig.signal(SIGTERM);
            EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
            EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
            EXPECT_EQ(rig.countInLog(state + ": the wait ends with the shut-down\n"), 1u) << rig.log();
        } else {
            EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
            EXPECT_EQ(rig.countInLog(state + " within 2 s: " + reason + "\n"), 1u) << rig.log();
        }
        const std::string log = rig.log();
        EXPECT_EQ(rig.countInLog(waiting), 1u) << log;
        // SDL's own words for a server it did not find: it was not started.
        EXPECT_EQ(rig.countInLog("not available"), 0u) << log;
        EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << log;
    }
}

}  // namespace

namespace {

// The X server as a wait meets it: turning PLINTH down (its cookie is one
// PLINTH lacks), stopped (it takes connections and never answers), or
// answering every request, but late (behind a front that holds each chunk
// PLINTH sends, as a display over a slow network does).
// Or answering a while and then silent for good: the front passes nothing
// more from that point.
enum class ServerState { Refusing, Stopped, AnsweringLate, SilentMidStart };

struct SettingCase {
    const char* name;
    const char* videoDriver;  // SDL_VIDEODRIVER
    RigOptions::Probe probe;
    ServerState server;
    // Above 0: PLINTH reaches the server over TCP through a front that
    // holds each chunk it sends for this long.
    int frontDelayMs = 0;
    // SilentMidStart: where the front goes silent.
    testsupport::DelayingXFront::Silence silence = {};
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class PlinthDisplayWaitForX11 : public PlinthDisplayWait, public ::testing::WithParamInterface<SettingCase> {
protected:
    static constexpr int kBoundSeconds = 4;
    // A server that answers, however late: the window comes up, PLINTH
    // answers on its command port, and nothing says the server is silent.
    static void comesUp(const SettingCase& c, const PrivateXServer& server, PlinthRig& rig, Clock::time_point started) {
        // Looked at a second at a time, so that a PLINTH that ended is not
        // waited for; within the test's own time-out, so that a start that
        // never comes up ends with its verdict and PLINTH's lines.
        bool shown = false;
        for (const auto until = Clock::now() + std::chrono::seconds(50); !shown && Clock::now() < until;)
            if (!(shown = waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 1000)) && !rig.running())
                break;
        if (!shown) {
            rig.signal(SIGTERM);
            rig.waitExit(10000);
            FAIL() << "the window did not come up within 50 s\n" << rig.log();
        }
        const double took = secondsSince(started);
        EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
        EXPECT_TRUE(rig.running()) << rig.log();
        const std::string log = rig.log();
        EXPECT_EQ(rig.countInLog("does not answer"), 0u) << log;
        EXPECT_EQ(rig.countInLog("Display connection lost"), 0u) << log;
        EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << log;
        std::printf(
            "SDL_VIDEODRIVER=%s, every chunk held %d ms: the window came up %.2f s after the display step "
            "began\n",
            c.videoDriver, c.frontDelayMs, took);
        rig.signal(SIGTERM);
        EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
        EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    }
    static void silentMidStart(const std::string& display, PlinthRig& rig, Clock::time_point started);
};

// A server silent for good partway through the start: PLINTH ends 2 s into the silence, as on a
// lost display (its launcher starts it again), in a line that says what happened.
void PlinthDisplayWaitForX11::silentMidStart(const std::string& display, PlinthRig& rig, Clock::time_point started) {
    EXPECT_EQ(rig.waitExit(30000), 6) << rig.log();
    const double took = secondsSince(started);
    const std::string log = rig.log();
    EXPECT_EQ(rig.countInLog("\n<3>[PLINTH] The window system for the display >" + display +
                             "< did not answer for 2 s during the start\n"),
              1u)
        << log;
    EXPECT_EQ(rig.countInLog("Display connection lost"), 0u) << log;
    EXPECT_EQ(rig.countInLog("does not answer"), 0u) << log;
    std::printf("A server silent mid-start: PLINTH ended %.2f s after its display step began\n", took);
}

// Whichever setting sends SDL to the X server, and whether or not the
// probe's program can run, a server that refuses or has stopped has the wait
// tell its state once, in its own name, with nothing of the X library's at
// every try, and end at its bound; one that answers late has the window
// come up, however long its start takes.
TEST_P(PlinthDisplayWaitForX11, EndsAtTheBoundOfSilenceOrComesUp) {
    const SettingCase& c = GetParam();
    TempDir auth("xauth");
    ASSERT_TRUE(PrivateXServer::writeAuthority(auth / "server", PrivateXServer::newCookie()));
    // One that answers lets every client in, the test's own look at its
    // screen too.
    const bool answers = c.server == ServerState::AnsweringLate || c.server == ServerState::SilentMidStart;
    PrivateXServer server = answers ? PrivateXServer(kScreenWidth, kScreenHeight)
                                    : PrivateXServer(kScreenWidth, kScreenHeight, auth / "server");
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    std::unique_ptr<testsupport::DelayingXFront> front;
    if (c.frontDelayMs > 0) {
        front =
            std::make_unique<testsupport::DelayingXFront>(server.number(), std::chrono::milliseconds(c.frontDelayMs));
        ASSERT_FALSE(front->name().empty()) << front->why();
    }
    if (c.server == ServerState::Stopped) server.suspend();
    if (c.server == ServerState::SilentMidStart) front->goSilent(c.silence);
    // A client of the session's own for as long as the test runs, as a
    // device's window manager is: the server resets whenever its last
    // client leaves, which ends every connection still in its setup, and
    // the test's own looks at the screen come and go.
    const std::unique_ptr<Display, int (*)(Display*)> session(answers ? XOpenDisplay(server.name().c_str()) : nullptr,
                                                              XCloseDisplay);
    ASSERT_TRUE(session || !answers) << "no connection to the X server";
    RigOptions options;
    options.windowOn = front ? front->name() : server.name();
    options.videoDriver = c.videoDriver;
    options.probe = c.probe;
    options.environment = {"PLINTH_DISPLAY_WAIT=" + std::to_string(kBoundSeconds)};
    // The line of a silence mid-start is written where the log cannot be
    // called: with its level, as the log's own lines, for the journal.
    options.journalStream = c.server == ServerState::SilentMidStart;
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("[PLINTH] InitCOM0Interface done.", 20000)) << rig.log();
    const Clock::time_point started = Clock::now();
    if (c.server == ServerState::AnsweringLate) return comesUp(c, server, rig, started);
    if (c.server == ServerState::SilentMidStart) return silentMidStart(options.windowOn, rig, started);
    EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
    const double took = secondsSince(started);

    const std::string log = rig.log();
    const std::string named = "[PLINTH] The window system for the display >" + options.windowOn + "< ";
    const std::string bound = std::to_string(kBoundSeconds) + " s";
    const bool refusing = c.server == ServerState::Refusing;
    const std::string reason =
        "Authorization required, but no authorization protocol specified (cookie file >/dev/null<)";
    const std::string first = refusing ? named + "refused the connection: " + reason + "; waiting up to " + bound
                                       : named + "does not answer; waiting up to " + bound;
    const std::string last = refusing ? named + "still refused the connection after " + bound + ": " + reason
                                      : named + "still does not answer after " + bound;
    EXPECT_EQ(rig.countInLog(first + " for it\n"), 1u) << log;
    EXPECT_EQ(rig.countInLog(last + "\n"), 1u) << log;
    EXPECT_EQ(rig.countInLog("[PLINTH] Failed to initialize display!!\n"), 1u) << log;
    // Between them, not a line more: the X library's words come once, in
    // the two lines.
    EXPECT_EQ(linesFromTo(log, first, last), 2u) << log;
    EXPECT_EQ(rig.countInLog("Authorization required"), refusing ? 2u : 0u) << log;
    EXPECT_EQ(rig.countInLog("not available"), 0u) << log;
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << log;
    const bool probeRuns = c.probe == RigOptions::Probe::Built || c.probe == RigOptions::Probe::LetsInAlways ||
                           c.probe == RigOptions::Probe::Installed;
    EXPECT_EQ(rig.countInLog("[PLINTH] The X server probe >"), probeRuns ? 0u : 1u) << log;
    if (!probeRuns) {
        const std::string why =
            c.probe == RigOptions::Probe::Missing ? "No such file or directory" : "Permission denied";
        EXPECT_EQ(rig.countInLog("/plinth-xprobe< cannot be run: " + why +
                                 ": PLINTH asks the X server in a child of its own\n"),
                  1u)
            << log;
    }
    // The last try may begin just before the bound and last the 2 s of a
    // try; past that, only the shut-down.
    EXPECT_LT(took, kBoundSeconds + 2 + 2.0) << log;
    // The figures of the wait: the lines it wrote (from the display step to
    // the start-up's end, both left out) and when PLINTH ended.
    std::printf(
        "SDL_VIDEODRIVER=%s, probe %d, server %s: the wait wrote %zu lines; PLINTH ended %.2f s after its "
        "display step began (bound %d s)\n",
        c.videoDriver, static_cast<int>(c.probe), refusing ? "refusing" : "stopped",
        linesFromTo(log, "[PLINTH] InitCOM0Interface done.", "[PLINTH] Failed to initialize display!!") - 2, took,
        kBoundSeconds);
}

using Probe = RigOptions::Probe;
INSTANTIATE_TEST_SUITE_P(
    Settings, PlinthDisplayWaitForX11,
    ::testing::Values(
        SettingCase{"X11Refusing", "x11", Probe::Built, ServerState::Refusing},
        SettingCase{"X11Stopped", "x11", Probe::Built, ServerState::Stopped},
        SettingCase{"ThenWaylandRefusing", "x11,wayland", Probe::Built, ServerState::Refusing},
        SettingCase{"ThenWaylandStopped", "x11,wayland", Probe::Built, ServerState::Stopped},
        SettingCase{"AfterWaylandRefusing", "wayland,x11", Probe::Built, ServerState::Refusing},
        SettingCase{"AfterWaylandStopped", "wayland,x11", Probe::Built, ServerState::Stopped},
        SettingCase{"AfterNoSuchDriverStopped", "nosuch,Wayland,x11", Probe::Built, ServerState::Stopped},
        SettingCase{"CapitalsRefusing", "X11", Probe::Built, ServerState::Refusing},
        SettingCase{"CapitalsStopped", "X11", Probe::Built, ServerState::Stopped},
        SettingCase{"TrailingCommaRefusing", "x11,", Probe::Built, ServerState::Refusing},
        SettingCase{"TrailingCommaStopped", "x11,", Probe::Built, ServerState::Stopped},
        SettingCase{"ProbeMissingRefusing", "x11", Probe::Missing, ServerState::Refusing},
        SettingCase{"ProbeMissingStopped", "x11", Probe::Missing, ServerState::Stopped},
        SettingCase{"ProbeNotExecutableRefusing", "x11", Probe::NotExecutable, ServerState::Refusing},
        SettingCase{"ProbeNotExecutableStopped", "x11", Probe::NotExecutable, ServerState::Stopped},
        // Installed, the probe is a helper in ../libexec/plinth/.
        SettingCase{"ProbeInstalledRefusing", "x11", Probe::Installed, ServerState::Refusing},
        // A server that lets the question in and stops before
        // SDL connects: SDL's own start is what the bound
        // ends, on a local socket and over TCP.
        SettingCase{"LetInThenStopped", "x11", Probe::LetsInAlways, ServerState::Stopped},
        SettingCase{"LetInThenStoppedOverTcp", "x11", Probe::LetsInAlways, ServerState::Stopped, 30},
        SettingCase{"AnsweringLate30ms", "x11", Probe::Built, ServerState::AnsweringLate, 30},
        SettingCase{"AnsweringLate120ms", "x11", Probe::Built, ServerState::AnsweringLate, 120},
        // Silent past the server's greetings, in SDL's start,
        // and at the window's creation.
        SettingCase{"SilentAfter20KB", "x11", Probe::Built, ServerState::SilentMidStart, 10, {20000, false}},
        SettingCase{"SilentAtTheWindowsCreation", "x11", Probe::Built, ServerState::SilentMidStart, 10, {0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// PLINTH on a server that lets its question in and then stops answering:
// a probe that lets in without asking, on a server suspended all along.
RigOptions letInByAStoppedServer(const PrivateXServer& server, int waitSeconds) {
    RigOptions options;
    options.windowOn = server.name();
    options.probe = RigOptions::Probe::LetsInAlways;
    options.environment = {"PLINTH_DISPLAY_WAIT=" + std::to_string(waitSeconds)};
    return options;
}

// The same server, and a stop during SDL's connect: PLINTH ends as the
// signal asked, without waiting out the connect.
TEST_F(PlinthDisplayWait, AStopDuringSdlsConnectEndsPlinth) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    server.suspend();
    PlinthRig rig(letInByAStoppedServer(server, 60));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("does not answer; waiting up to 60 s for it", 20000)) << rig.log();
    // Into a later try, whose connect holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Clock::time_point stopped = Clock::now();
    rig.signal(SIGTERM);
    // Well short of the 5 s for which the shut-down waits for a display
    // thread before it leaves it: the connect ends within half a second.
    EXPECT_EQ(rig.waitExit(3000), -1);
    const double took = secondsSince(stopped);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    EXPECT_EQ(rig.countInLog("< does not answer: the wait ends with the shut-down\n"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
    std::printf("SIGTERM during SDL's connect: PLINTH ended %.2f s later\n", took);
}

// Outside text in the wait's lines, the display's name, the wait's setting
// and SDL's reason (which holds SDL_VIDEODRIVER), reaches the journal
// escaped: no byte of it acts on a terminal, the line stays one line of
// valid UTF-8, and a backslash, a line break and a return stay apart from
// the text around them, each as its own escape.
TEST_F(PlinthDisplayWait, OutsideTextInTheWaitsLinesIsEscaped) {
    const std::string display = ":9\x1b[31m\\x1b\nZZ\xff";
    const std::string shown = ":9\\x1b[31m\\\\x1b\\nZZ\\xff";
    const struct {
        const char* videoDriver;
        const char* reason;  // as the journal shows it
    } cases[] = {
        {"x11", "x11 not available"},
        {"no\r\nsuch\ndriver", "no\\r\\nsuch\\ndriver not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        RigOptions options;
        options.windowOn = display;
        options.videoDriver = c.videoDriver;
        options.environment = {"PLINTH_DISPLAY_WAIT=1\x1b[2J"};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.waitForLog("; waiting up to 60 s for it\n", 20000)) << rig.log();
        rig.signal(SIGTERM);
        EXPECT_EQ(rig.waitExit(10000), -1);
        const std::string log = rig.log();
        EXPECT_EQ(rig.countInLog("[PLINTH] PLINTH_DISPLAY_WAIT >1\\x1b[2J< is not a number of seconds"), 1u) << log;
        EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + shown + "<: "), 2u) << log;
        EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + shown + "<: " + c.reason +
                                 "; waiting up to 60 s for it\n"),
                  1u)
            << log;
        EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
        EXPECT_EQ(log.find('\xff'), std::string::npos) << log;
        EXPECT_EQ(log.find("\nZZ"), std::string::npos) << log;
        EXPECT_EQ(log.find("\nsuch"), std::string::npos) << log;
    }
}

}  // namespace

namespace {

// A faulty install without the probe's program, on a server that lets
// PLINTH in: the child of PLINTH's own that asks in its place is let in,
// holds its connection until the window's is open, and the window comes up.
TEST_F(PlinthDisplayWait, WithoutTheProbesProgramTheWindowStillComesUp) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.probe = RigOptions::Probe::Missing;
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_EQ(rig.countInLog("/plinth-xprobe< cannot be run: No such file or directory: PLINTH asks the X server in "
                             "a child of its own\n"),
              1u)
        << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
}

}  // namespace

namespace {

// The same server let go again during the wait: the next try comes up on
// it, and says after how long.
TEST_F(PlinthDisplayWait, AServerThatStopsAfterLettingInAndGoesOnIsFound) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    server.suspend();
    PlinthRig rig(letInByAStoppedServer(server, 60));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("does not answer; waiting up to 60 s for it", 20000)) << rig.log();
    server.resume();
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] Window system for the display >" + server.name() + "< found after"), 1u)
        << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1);
}

}  // namespace

namespace {

// A stop wherever it lands in a slow start (every chunk PLINTH sends held
// 120 ms, as over a slow network): in the probe's question, in SDL's start,
// at the window's creation. PLINTH ends as the signal asked, within the
// half second a start is given to end by itself and the shut-down's own,
// never as a lost display.
TEST_F(PlinthDisplayWait, AStopDuringASlowStartEndsAsTheSignalAsked) {
    for (const int intoStartMs : {300, 1000, 4000, 8000}) {
        SCOPED_TRACE(std::to_string(intoStartMs) + " ms into the start");
        PrivateXServer server(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(server.name().empty()) << "no X server came up";
        testsupport::DelayingXFront front(server.number(), std::chrono::milliseconds(120));
        ASSERT_FALSE(front.name().empty()) << front.why();
        // The session's own client, as in the rows above.
        const std::unique_ptr<Display, int (*)(Display*)> session(XOpenDisplay(server.name().c_str()), XCloseDisplay);
        ASSERT_TRUE(session) << "no connection to the X server";
        RigOptions options;
        options.windowOn = front.name();
        options.environment = {"PLINTH_DISPLAY_WAIT=30"};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.waitForLog("[PLINTH] InitCOM0Interface done.", 20000)) << rig.log();
        std::this_thread::sleep_for(std::chrono::milliseconds(intoStartMs));
        const Clock::time_point stopped = Clock::now();
        rig.signal(SIGTERM);
        EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
        const double took = secondsSince(stopped);
        EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
        EXPECT_EQ(rig.countInLog("Display connection lost"), 0u) << rig.log();
        EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
        // The line says what the wait waited on: a start under way, not a
        // server that does not answer.
        EXPECT_EQ(rig.countInLog("[PLINTH] The window's start for the display >" + front.name() +
                                 "< was still under way: the wait ends with the shut-down\n"),
                  1u)
            << rig.log();
        EXPECT_EQ(rig.countInLog("does not answer"), 0u) << rig.log();
        std::printf("SIGTERM %d ms into a 120 ms start: PLINTH ended %.2f s later\n", intoStartMs, took);
    }
}

// A probe slow to come to its question (here some 3 s of work of its own
// before it asks, as a starved one is) on a server that answers at once:
// not a server that does not answer.
TEST_F(PlinthDisplayWait, AProbeSlowToStartIsNotASilentServer) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.probe = RigOptions::Probe::SlowToStart;
    options.environment = {"PLINTH_DISPLAY_WAIT=10"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    EXPECT_EQ(rig.countInLog("does not answer"), 0u) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
}

// A local socket that takes connections and never answers: one that
// listens, on which nobody accepts. -1 where it cannot be made.
int silentListener(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A session bus that takes connections and never answers, named in
// PLINTH's environment as a desktop session names it: PLINTH needs nothing
// of it, and comes up on its server.
TEST_F(PlinthDisplayWait, ASilentSessionBusDoesNotHoldTheStart) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    TempDir folder("bus");
    const std::string path = folder / "bus";
    const int bus = silentListener(path);
    ASSERT_GE(bus, 0) << std::strerror(errno);
    RigOptions options;
    options.windowOn = server.name();
    options.sessionBus = "unix:path=" + path;
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    ::close(bus);
}

// SDL sent to a Wayland compositor first, one that takes the connection
// and never answers, on a healthy X server: the compositor is passed over
// for the next driver of the list, in a warning that names it, and the
// window comes up on the X server; a stop then ends PLINTH as the signal
// asked.
TEST_F(PlinthDisplayWait, ASilentCompositorIsPassedOverForTheNextDriver) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    TempDir folder("wayland");
    const std::string path = folder / "wayland-silent";
    testsupport::SilentPeer compositor(path);
    ASSERT_TRUE(compositor.listening()) << compositor.why();
    RigOptions options;
    options.windowOn = server.name();
    options.videoDriver = "wayland,x11";
    options.waylandDisplay = path;
    options.journalStream = true;
    options.environment = {"PLINTH_DISPLAY_WAIT=30", "XDG_RUNTIME_DIR=" + folder.path()};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("[PLINTH] InitCOM0Interface done.", 20000)) << rig.log();
    const Clock::time_point started = Clock::now();
    EXPECT_TRUE(waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    const double cameUp = secondsSince(started);
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_GE(compositor.taken(), 1u);
    const Clock::time_point stopped = Clock::now();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
    const double took = secondsSince(stopped);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    EXPECT_EQ(rig.countInLog("\n<4>[PLINTH] The Wayland compositor >" + path +
                             "< took the connection and did not answer for 2 s: the display's start passes over "
                             "SDL's wayland driver\n"),
              1u)
        << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
    std::printf(
        "A silent compositor before x11: the window came up %.2f s after the display step began; "
        "SIGTERM ended PLINTH %.2f s later\n",
        cameUp, took);
}

// The same compositor as the only driver of the list: nothing left to go
// to, the wait waits for a window system, to its bound, its lines naming
// the compositor (not the X server, which answers), and a stop ends that
// wait as the signal asked, within the shut-down's own bound for the
// display thread.
TEST_F(PlinthDisplayWait, ASilentCompositorAloneIsWaitedForAndAStopEndsTheWait) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped 5 s in" : "left to the wait's bound");
        PrivateXServer server(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(server.name().empty()) << "no X server came up";
        TempDir folder("wayland");
        const std::string path = folder / "wayland-silent";
        testsupport::SilentPeer compositor(path);
        ASSERT_TRUE(compositor.listening()) << compositor.why();
        RigOptions options;
        options.windowOn = server.name();
        options.videoDriver = "wayland";
        options.waylandDisplay = path;
        options.environment = {std::string("PLINTH_DISPLAY_WAIT=") + (stop ? "60" : "4"),
                               "XDG_RUNTIME_DIR=" + folder.path()};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.waitForLog("[PLINTH] InitCOM0Interface done.", 20000)) << rig.log();
        const Clock::time_point started = Clock::now();
        if (stop) {
            std::this_thread::sleep_until(started + std::chrono::seconds(5));
            rig.signal(SIGTERM);
        }
        const int code = rig.waitExit(30000);
        const double took = secondsSince(started);
        const std::string log = rig.log();
        EXPECT_EQ(rig.countInLog("[PLINTH] The Wayland compositor >" + path + "< took the connection"), 1u) << log;
        EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << log;
        EXPECT_EQ(rig.countInLog("does not answer;"), 0u) << log;
        EXPECT_EQ(rig.countInLog("not the X server"), 0u) << log;
        if (stop) {
            EXPECT_EQ(code, -1) << log;
            EXPECT_EQ(rig.endSignal(), SIGTERM) << log;
            EXPECT_LT(took, 5 + 3.0) << log;
        } else {
            EXPECT_EQ(code, 1) << log;
            EXPECT_EQ(rig.countInLog("[PLINTH] No window system for the display >" + server.name() +
                                     "< within 4 s: the Wayland compositor >" + path +
                                     "< does not answer, and SDL_VIDEODRIVER names no other driver\n"),
                      1u)
                << log;
            EXPECT_LT(took, 4 + 2 + 2.0) << log;
        }
        std::printf(
            "A silent compositor alone, %s: PLINTH ended %.2f s after its display step began, %s; "
            "its lines:\n%s",
            stop ? "stopped 5 s in" : "left alone", took,
            stop ? "by SIGTERM" : ("exit " + std::to_string(code)).c_str(),
            log.substr(log.find("[PLINTH] InitCOM0Interface done.")).c_str());
    }
}

// The first name server of the machine's resolver, in figures; empty where
// none is named.
std::string firstNameServer() {
    std::FILE* file = std::fopen("/etc/resolv.conf", "r");
    if (!file) return {};
    char line[512];
    std::string found;
    while (found.empty() && std::fgets(line, sizeof line, file)) {
        char address[256] = "";
        if (std::sscanf(line, " nameserver %255s", address) == 1) found = address;
    }
    std::fclose(file);
    return found;
}

// Whether the machine's resolver asks the name servers of resolv.conf
// itself: not where a resolver service answers in their place.
bool resolverAsksNameServers() {
    std::FILE* file = std::fopen("/etc/nsswitch.conf", "r");
    if (!file) return true;  // glibc's own default: files, then dns
    char line[512];
    bool dns = true;
    while (std::fgets(line, sizeof line, file)) {
        const std::string text = line;
        if (text.rfind("hosts:", 0) != 0) continue;
        dns = text.find(" dns") != std::string::npos && text.find("resolve") == std::string::npos;
    }
    std::fclose(file);
    return dns;
}

// A host by name whose name server takes the questions and never answers
// (the resolver's own server, on the test network's loopback interface,
// silent on port 53): the wait's lines name the name server, not a window
// system that does not answer.
TEST_F(PlinthDisplayWait, ASilentNameServerIsNamedAsSuch) {
    if (std::getenv(testsupport::kSharedNetworkVariable))
        GTEST_SKIP() << "no network of the test's own, whose loopback interface may take an address: "
                     << std::getenv(testsupport::kSharedNetworkVariable);
    const std::string nameServer = firstNameServer();
    if (nameServer.empty() || nameServer.find(':') != std::string::npos)
        GTEST_SKIP() << "the resolver names no IPv4 name server";
    if (!resolverAsksNameServers())
        GTEST_SKIP() << "names are looked up by a resolver service here (nsswitch.conf), not from resolv.conf";
    if (nameServer.rfind("127.", 0) != 0 &&
        std::system(("timeout 10 ip addr replace " + nameServer + "/32 dev lo >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the test network's loopback interface takes no address (ip addr failed)";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    ASSERT_EQ(inet_pton(AF_INET, nameServer.c_str(), &address.sin_addr), 1) << nameServer;
    // Questions over UDP and TCP alike are taken and never answered.
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(udp, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(::bind(tcp, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(tcp, 16), 0) << std::strerror(errno);
    const std::string display = "xhost.example:5";
    RigOptions options;
    options.windowOn = display;
    // The resolver waits long on each question, whatever this machine's
    // resolv.conf says, so that the look-up is still under way at the bound.
    options.environment = {"PLINTH_DISPLAY_WAIT=60", "RES_OPTIONS=timeout:30 attempts:1"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const std::string state = "[PLINTH] No window system for the display >" + display + "<";
    const std::string waiting =
        state + ": the name server did not answer within 2 s for the name of its host; waiting up to 60 s for it\n";
    EXPECT_TRUE(rig.waitForLog(waiting, 20000)) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    EXPECT_EQ(rig.countInLog("does not answer"), 0u) << rig.log();
    EXPECT_EQ(rig.countInLog(state + ": the wait ends with the shut-down\n"), 1u) << rig.log();
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
    ::close(udp);
    ::close(tcp);
}

// A display at an IPv6 link-local address, which is reached through its
// zone alone (a front on fe80::1 of the test network's loopback interface,
// before the test's own server): the zone is kept end to end, and the
// window comes up on it.
TEST_F(PlinthDisplayWait, ALinkLocalDisplayKeepsItsZone) {
    if (std::getenv(testsupport::kSharedNetworkVariable))
        GTEST_SKIP() << "no network of the test's own, whose loopback interface may take an address: "
                     << std::getenv(testsupport::kSharedNetworkVariable);
    if (std::system("timeout 10 ip -6 addr replace fe80::1/64 dev lo nodad >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the test network's loopback interface takes no link-local address (ip addr failed)";
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    testsupport::DelayingXFront front(server.number(), std::chrono::milliseconds(0), "fe80::1%lo");
    ASSERT_FALSE(front.name().empty()) << front.why();
    ASSERT_EQ(front.name(), "[fe80::1%lo]:" + std::to_string(server.number()));
    const std::unique_ptr<Display, int (*)(Display*)> session(XOpenDisplay(server.name().c_str()), XCloseDisplay);
    ASSERT_TRUE(session) << "no connection to the X server";
    RigOptions options;
    options.windowOn = front.name();
    options.environment = {"PLINTH_DISPLAY_WAIT=30"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(waitForScreenPixel(server.name(), kProbeX, kProbeY, kStartColour, 30000)) << rig.log();
    EXPECT_TRUE(displayImageSucceeds(rig)) << rig.log();
    EXPECT_EQ(rig.countInLog("not available"), 0u) << rig.log();
    EXPECT_EQ(rig.countInLog("Failed to initialize display!!"), 0u) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1) << rig.log();
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    std::printf("DISPLAY=%s: the window came up\n", front.name().c_str());
}

// A stop late in a server's silence mid-start, where the cut for the
// silence comes within the half second a stop gives a start to end by
// itself: once the stop has come, the start ends as the stop, whatever cut
// follows.
TEST_F(PlinthDisplayWait, AStopLateInASilenceMidStartEndsAsTheSignalAsked) {
    for (const int intoSilenceMs : {1600, 1800, 1950}) {
        SCOPED_TRACE(std::to_string(intoSilenceMs) + " ms into the silence");
        PrivateXServer server(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(server.name().empty()) << "no X server came up";
        testsupport::DelayingXFront front(server.number(), std::chrono::milliseconds(10));
        ASSERT_FALSE(front.name().empty()) << front.why();
        front.goSilent({20000, false});
        const std::unique_ptr<Display, int (*)(Display*)> session(XOpenDisplay(server.name().c_str()), XCloseDisplay);
        ASSERT_TRUE(session) << "no connection to the X server";
        RigOptions options;
        options.windowOn = front.name();
        options.environment = {"PLINTH_DISPLAY_WAIT=30"};
        PlinthRig rig(options);
        ASSERT_TRUE(rig.start());
        std::optional<Clock::time_point> silent;
        for (const auto until = Clock::now() + std::chrono::seconds(30); !(silent = front.silentSince());) {
            ASSERT_LT(Clock::now(), until) << "the front never went silent\n" << rig.log();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_until(*silent + std::chrono::milliseconds(intoSilenceMs));
        rig.signal(SIGTERM);
        const int code = rig.waitExit(10000);
        EXPECT_EQ(code, -1) << rig.log();
        EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
        EXPECT_EQ(rig.countInLog("during the start"), 0u) << rig.log();
        EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
        std::printf("SIGTERM %d ms into a silence mid-start: %s\n", intoSilenceMs,
                    code == -1 ? ("signal " + std::to_string(rig.endSignal())).c_str()
                               : ("exit " + std::to_string(code)).c_str());
    }
}

}  // namespace
