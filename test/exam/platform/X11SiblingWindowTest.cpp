// The sibling window on a real X server: a private Xvfb of this test, with
// stand-in windows that the test creates itself.
#include "doubles/RecordingSiblingWindow.h"
#include <platform/X11SiblingWindow.h>

#include "PrivateXServer.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "XStacking.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using testsupport::PrivateXServer;

// Runs the sibling window search against a private X server, where the test's own connection
// creates windows and then inspects the stacking order and the input focus. The object under test
// opens its own connection by the server's name, so each setup step has to reach the server before
// raise() is called. Some tests leave the root without window manager properties, others set these
// properties to play a window manager.
class X11SiblingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp at once, so display stays null; TearDown runs all the same and
        // therefore checks it.
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<PrivateXServer>(800, 1200);
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server->name().c_str());
        ASSERT_TRUE(display);
        root = DefaultRootWindow(display);
    }
    void TearDown() override {
        // Closed here because the server is a member and ends only later, when the fixture is
        // destroyed.
        if (display) XCloseDisplay(display);
    }

    // A top-level window; titled through WM_NAME (Latin-1), _NET_WM_NAME
    // (UTF-8) or both.
    Window window(const char* wmName, const char* netWmName = nullptr, bool map = true, Window parent = 0) {
        // A parent of 0 means the root. A new window is placed on top of its siblings, so the one
        // created last is the top one until something is raised.
        const Window w = XCreateSimpleWindow(display, parent ? parent : root, 10, 10, 200, 100, 0, 0, 0);
        if (wmName) XStoreName(display, w, wmName);
        if (netWmName) {
            // The length is in bytes and leaves out the terminating zero; "Übersicht" has 9
            // letters but 10 bytes in UTF-8.
            XChangeProperty(display, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(netWmName),
                            static_cast<int>(std::strlen(netWmName)));
        }
        if (map) XMapWindow(display, w);
        // Waits until the server has handled the requests. Without it they could still sit in this
        // connection's buffer while the other connection searches.
        XSync(display, False);
        return w;
    }

    // False creates the atom if it is missing, which matters on a fresh server where nobody has
    // used the name yet.
    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    // The root's mapped children, bottom to top.
    std::vector<Window> stacking() { return testsupport::viewableChildren(display, root); }

    Window focus() {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(display, &w, &revert);
        return w;
    }

    X11SiblingWindow sibling() { return X11SiblingWindow(QString::fromStdString(server->name())); }

    std::unique_ptr<PrivateXServer> server;
    Display* display = nullptr;
    Window root = 0;
};

TEST_F(X11SiblingWindowTest, FindsTheWindowByItsExactTitleAndRaisesIt) {
    const Window main = window("Mirelta_Main");
    const Window other = window("Mirelta_Exam");
    // Makes sure the wanted window starts below another one; otherwise the check after raise()
    // would prove nothing.
    ASSERT_EQ(stacking().back(), other);

    EXPECT_TRUE(sibling().raise(QStringLiteral("Mirelta_Main")));
    XSync(display, False);
    EXPECT_EQ(stacking().back(), main);
    EXPECT_EQ(focus(), main);
}

TEST_F(X11SiblingWindowTest, ATitleThatDiffersIsNotFound) {
    window("mirelta_main");
    window("Mirelta_Main2");
    window("Mirelta_Main ");
    window(" Mirelta_Main");
    const Window top = window("Other");
    // The windows differ from the wanted title in case, by an added character or by a blank at
    // either end. "Mirelta_Mai" is a mere beginning of a title, and the empty title must not match
    // everything.
    for (const char* title : {"Mirelta_Main", "MIRELTA_MAIN", "Mirelta_Mai", ""}) {
        EXPECT_FALSE(sibling().raise(QString::fromLatin1(title))) << title;
    }
    XSync(display, False);
    EXPECT_EQ(stacking().back(), top);
}

TEST_F(X11SiblingWindowTest, AnUnmappedWindowIsRestored) {
    const Window main = window("Mirelta_Main", nullptr, false);
    window("Other");
    EXPECT_TRUE(sibling().raise(QStringLiteral("Mirelta_Main")));
    XSync(display, False);
    // The stacking list holds only mapped windows, so being last in it proves that the window was
    // both mapped and raised.
    EXPECT_EQ(stacking().back(), main);
}

TEST_F(X11SiblingWindowTest, TheUtf8TitleComesBeforeWmName) {
    // _NET_WM_NAME wins over an older WM_NAME; without it WM_NAME counts.
    const Window utf8 = window("stale", "Übersicht");
    const Window latin = window("Mirelta_Main");
    window("Other");
    EXPECT_TRUE(sibling().raise(QStringLiteral("Übersicht")));
    EXPECT_FALSE(sibling().raise(QStringLiteral("stale")));
    XSync(display, False);
    EXPECT_EQ(stacking().back(), utf8);
    EXPECT_TRUE(sibling().raise(QStringLiteral("Mirelta_Main")));
    XSync(display, False);
    EXPECT_EQ(stacking().back(), latin);
}

TEST_F(X11SiblingWindowTest, WithAWindowManagerItsClientListAndActivationAreUsed) {
    // This test plays the window manager: it frames the stand-in (so that
    // the root's children carry no titles), lists the client and supports
    // _NET_ACTIVE_WINDOW, and watches the root for the request.
    const Window frame = window(nullptr);
    const Window main = window("Mirelta_Main", nullptr, true, frame);
    // Has the same title and is a direct child of the root, so a search that ignored the client
    // list would pick this window.
    const Window unlisted = window("Mirelta_Main");
    // Xlib takes 32-bit property data as an array of long, even where a long has 64 bits; an int
    // array would be misread there.
    const long clients[] = {static_cast<long>(main)};
    XChangeProperty(display, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(clients), 1);
    const long supported[] = {static_cast<long>(atom("_NET_CLIENT_LIST")),
                              static_cast<long>(atom("_NET_ACTIVE_WINDOW"))};
    XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    // Activation requests are sent to the root window as client messages; without this mask the
    // test's connection would not receive them.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    EXPECT_TRUE(sibling().raise(QStringLiteral("Mirelta_Main")));
    XSync(display, False);
    bool asked = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        // The mask also delivers ordinary changes of the root's children, so other events are
        // passed over.
        if (event.type == ClientMessage && event.xclient.message_type == atom("_NET_ACTIVE_WINDOW")) {
            EXPECT_EQ(event.xclient.window, main);
            // In the EWMH protocol this field names the source of the request: 1 is an ordinary
            // application, 2 a pager or similar tool acting for the user.
            EXPECT_EQ(event.xclient.data.l[0], 2);
            asked = true;
        }
    }
    EXPECT_TRUE(asked);
    // The window manager does the raising; the unlisted window is left alone.
    EXPECT_EQ(stacking().back(), unlisted);
}

TEST_F(X11SiblingWindowTest, AFramedClientWithoutActivationRaisesItsFrame) {
    // A window manager that lists its clients but cannot activate them.
    const Window frame = window(nullptr);
    const Window main = window("Mirelta_Main", nullptr, true, frame);
    const Window other = window("Other");
    // Without _NET_SUPPORTED there is no sign that activation works, so raise() has to restack by
    // itself. Raising main inside its frame would not change the root's order; the frame must go
    // up, while the focus goes to main.
    const long clients[] = {static_cast<long>(main), static_cast<long>(other)};
    XChangeProperty(display, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(clients), 2);
    XSync(display, False);
    ASSERT_EQ(stacking().back(), other);

    EXPECT_TRUE(sibling().raise(QStringLiteral("Mirelta_Main")));
    XSync(display, False);
    EXPECT_EQ(stacking().back(), frame);
    EXPECT_EQ(focus(), main);
}

TEST(X11SiblingWindow, WithoutADisplayNothingIsFound) {
    // A null value means the variable was not set, which differs from set but empty; it is put
    // back only if it existed, so that later tests see the same environment.
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_FALSE(X11SiblingWindow().raise(QStringLiteral("Mirelta_Main")));
    if (!saved.isNull()) qputenv("DISPLAY", saved);
    // A display that is not there.
    EXPECT_FALSE(X11SiblingWindow(QStringLiteral(":4711")).raise(QStringLiteral("Mirelta_Main")));
}

TEST(RecordingSiblingWindow, FindsOnlyItsExactTitlesAndRecordsEveryRequest) {
    RecordingSiblingWindow windows({QStringLiteral("Mirelta_Main")});
    EXPECT_FALSE(windows.raise(QStringLiteral("mirelta_main")));
    EXPECT_TRUE(windows.raise(QStringLiteral("Mirelta_Main")));
    // Failed requests are recorded as well and in order, while raised() holds only the titles that
    // were found.
    EXPECT_EQ(windows.requests(), (QStringList{QStringLiteral("mirelta_main"), QStringLiteral("Mirelta_Main")}));
    EXPECT_EQ(windows.raised(), QStringList{QStringLiteral("Mirelta_Main")});
}

}  // namespace
