// The window's link started against the scripted controller: what arrives
// on the command port, and that closing ends the link before anything more
// is sent.
#include "ShellFixture.h"

#include "standins/ScriptedController.h"

#include <ZentraCom.h>
#include <platform/ProgramFolder.h>
#include <platform/RecordingSiblingWindow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace shelltest;

namespace {

constexpr int kPatience = 10000;

std::string word(const standin::Bytes& request) {
    if (request.size() < linkwire::kHeaderSize) return std::string();
    return std::string(reinterpret_cast<const char*>(request.data() + 8),
                       strnlen(reinterpret_cast<const char*>(request.data() + 8), 16));
}

class Wire : public ShellFixture {
protected:
    void openConnected(const QString& xml) {
        window = std::make_unique<ZentraLocal>();
        LinkSetup setup;
        setup.port = controller.port();
        setup.endpoints.passThroughPort = 0;
        window->setLinkSetup(setup);
        window->init();
        const QString path = writeFile(QStringLiteral("exam.vax"), xml.toUtf8());
        ASSERT_TRUE(window->openExam(path));
    }

    // Handles events for a while, as the running program would.
    static void runEvents(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    standin::ScriptedController controller;
};

TEST_F(Wire, TheFirstRequestsCalibrateTheFilterAndDarkenTheDevice) {
    openConnected(sequence(acuityStep(QStringLiteral("r"))));
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    const standin::Bytes calibrate = controller.request(0);
    EXPECT_EQ(word(calibrate), "CALIBRATE");
    ASSERT_GT(calibrate.size(), linkwire::kHeaderSize);
    EXPECT_EQ(calibrate.at(linkwire::kHeaderSize), 4);
    EXPECT_EQ(word(controller.request(1)), "SCREENSAVER");
    EXPECT_EQ(word(controller.request(2)), "SWITCH_LIGHTS");
}

TEST_F(Wire, WithoutMirelta_MainTheMenuButtonClosesAndNothingMoreIsSent) {
    openConnected(sequence(acuityStep(QStringLiteral("rl"))));
    RecordingSiblingWindow sibling;
    window->setSiblingWindow(&sibling);
    window->show();
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    window->ui.pbMenue->click();
    EXPECT_EQ(platform.notifier().notices().size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->link->isRunning());
    const std::size_t sentBeforeClosing = controller.requestCount();
    // Whatever the window still asks for stays unsent.
    window->ShowNextTest();
    window->ui.pbTest_AM_L->click();
    runEvents(300);
    EXPECT_EQ(controller.requestCount(), sentBeforeClosing);
}

TEST(WireClosing, ClosingWaitsForTheLinkAlsoInTheMiddleOfAConnectionTry) {
    TestPlatform platform;
    standin::ScriptedController silent(false);  // refuses every connection
    ZentraLocal window;
    LinkSetup setup;
    setup.port = silent.port();
    setup.endpoints.passThroughPort = 0;
    setup.connectWaitRounds = 0;
    window.setLinkSetup(setup);
    window.init();
    ASSERT_TRUE(window.link->isRunning());
    window.show();
    window.closeApp();
    EXPECT_FALSE(window.link->isRunning());
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgramFolderOverride, TheEnvironmentNamesTheFolderWhenSet) {
    const QByteArray before = qgetenv("MIRELTA_EXAM_FOLDER");
    qputenv("MIRELTA_EXAM_FOLDER", "/tmp/exam-folder/");
    EXPECT_EQ(ApplicationProgramFolder().path(), QStringLiteral("/tmp/exam-folder"));
    EXPECT_EQ(ApplicationProgramFolder().settingsFile(), QStringLiteral("/tmp/exam-folder/Settings.ini"));
    qputenv("MIRELTA_EXAM_FOLDER", "");
    EXPECT_EQ(ApplicationProgramFolder().path(), QCoreApplication::applicationDirPath());
    qunsetenv("MIRELTA_EXAM_FOLDER");
    EXPECT_EQ(ApplicationProgramFolder().path(), QCoreApplication::applicationDirPath());
    if (!before.isNull()) qputenv("MIRELTA_EXAM_FOLDER", before);
}

}  // namespace
