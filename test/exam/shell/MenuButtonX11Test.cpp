// Mirelta_Exam on a real X server (a private Xvfb, Qt's xcb platform), its
// menu button pressed from outside: with a top-level window "Mirelta_Main"
// (a stand-in this test creates) the button raises it and the exam goes
// on; without one the program says so and ends, sending nothing more.
#include "ProgramRig.h"
#include "standins/ScriptedController.h"

#include "devicelink/packet/CommandTable.h"
#include "devicelink/packet/ComPacket.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "PrivateXServer.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "XStacking.h"

namespace {

using testsupport::PrivateXServer;
using Clock = std::chrono::steady_clock;

constexpr int kPatience = 20000;  // ms, for everything that should happen

// `pbMenue`, the third of the three buttons in `frame` (561, 21, 244 x 44)
// at the top right of the touch panel.
constexpr int kMenuX = 750, kMenuY = 43;

class MenuButtonOnX : public ::testing::Test {
protected:
    MenuButtonOnX()
        : passThroughPort(programrig::freePort()), instance(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    void SetUp() override {
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (QFile::exists(QStringLiteral("/usr/bin/xdotool")) == false) GTEST_SKIP() << "xdotool is not installed";
        server = std::make_unique<PrivateXServer>(800, 1200);
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server->name().c_str());
        ASSERT_TRUE(display);
        root = DefaultRootWindow(display);
        // The program's windows come and go while the test looks at them;
        // a BadWindow must not end the test process.
        XSetErrorHandler(testsupport::ignoreXError);
    }

    void TearDown() override {
        if (exam.state() != QProcess::NotRunning) {
            exam.kill();
            exam.waitForFinished(kPatience);
        }
        if (display) XCloseDisplay(display);
    }

    void startExam() {
        QProcessEnvironment environment =
            programrig::programEnvironment(folder, instance, controller.port(), passThroughPort);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server->name()));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (const std::string asan = testsupport::PrivateXServer::clientAsanOptions(); !asan.empty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"), QString::fromStdString(asan));
        exam.setProcessEnvironment(environment);
        exam.setProcessChannelMode(QProcess::ForwardedChannels);
        exam.setWorkingDirectory(folder.path());
        exam.start(QStringLiteral(MIRELTA_EXAM_BINARY), {QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax")});
        ASSERT_TRUE(exam.waitForStarted(kPatience));
    }

    Window standIn(const char* title) {
        const Window w = XCreateSimpleWindow(display, root, 0, 0, 800, 480, 0, 0, 0);
        XStoreName(display, w, title);
        XMapWindow(display, w);
        XSync(display, False);
        return w;
    }

    // The root's viewable children, bottom to top.
    std::vector<Window> stacking() { return testsupport::viewableChildren(display, root); }

    bool titled(Window w, const char* title) {
        char* name = nullptr;
        const bool same = XFetchName(display, w, &name) && name && std::strcmp(name, title) == 0;
        if (name) XFree(name);
        return same;
    }

    // Waits until `done` holds, polling the X server; false at the deadline.
    template <typename Done>
    bool waitFor(Done done, int timeoutMs = kPatience) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (Clock::now() >= deadline || exam.state() == QProcess::NotRunning) return done();
            QThread::msleep(20);
        }
        return true;
    }

    // The exam program's main window on top of the stacking order.
    bool examOnTop() {
        const std::vector<Window> order = stacking();
        return !order.empty() && titled(order.back(), "Mirelta_Exam");
    }

    bool clickMenu() {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server->name()));
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("/usr/bin/xdotool"),
                      {QStringLiteral("mousemove"), QString::number(kMenuX), QString::number(kMenuY),
                       QStringLiteral("click"), QStringLiteral("1")});
        return xdotool.waitForFinished(kPatience) && xdotool.exitCode() == 0;
    }

    QStringList notices() const { return programrig::notices(folder); }

    // The pass-through peer's SHUTDOWN_SYSTEM; the program closes.
    void shutDown() { programrig::shutDown(passThroughPort, kPatience); }

    std::unique_ptr<PrivateXServer> server;
    Display* display = nullptr;
    Window root = 0;
    QTemporaryDir folder;
    standin::ScriptedController controller;
    quint16 passThroughPort;
    QString instance;
    QProcess exam;
};

TEST_F(MenuButtonOnX, RaisesTheMainProgramsWindowAndTheExamGoesOn) {
    const Window main = standIn("Mirelta_Main");
    startExam();
    ASSERT_TRUE(waitFor([&] { return examOnTop(); })) << "no exam window on top";
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));  // the settings step is entered

    ASSERT_TRUE(clickMenu());
    EXPECT_TRUE(waitFor([&] { return stacking().back() == main; })) << "Mirelta_Main not raised";
    // Still there: the menu only hands the screen to the main program.
    EXPECT_FALSE(exam.waitForFinished(1500)) << "ended with " << exam.exitCode();
    EXPECT_TRUE(notices().isEmpty()) << notices().join(QLatin1Char('\n')).toStdString();

    shutDown();
    ASSERT_TRUE(exam.waitForFinished(kPatience));
    EXPECT_EQ(exam.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(exam.exitCode(), 0);
}

TEST_F(MenuButtonOnX, WithoutTheMainProgramSaysSoAndEndsSendingNothingMore) {
    standIn("Mirelta_Main2");  // a title that is not the main program's
    startExam();
    ASSERT_TRUE(waitFor([&] { return examOnTop(); })) << "no exam window on top";
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    // The link idles once the settings step has been entered.
    std::size_t sent = controller.requestCount();
    for (int quiet = 0; quiet < 5;) {
        QThread::msleep(100);
        const std::size_t now = controller.requestCount();
        quiet = now == sent ? quiet + 1 : 0;
        sent = now;
    }

    ASSERT_TRUE(clickMenu());
    ASSERT_TRUE(exam.waitForFinished(kPatience)) << "still running";
    EXPECT_EQ(exam.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(exam.exitCode(), 0);
    EXPECT_EQ(notices(), QStringList{QStringLiteral("information||Main nicht gefunden --> close !")});
    EXPECT_EQ(controller.requestCount(), sent);
}

}  // namespace
