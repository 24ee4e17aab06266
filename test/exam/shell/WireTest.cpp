// The window's link started against the scripted controller: what arrives
// on the command port, and that closing ends the link before anything more
// is sent.
#include "ShellFixture.h"

#include "standins/ScriptedController.h"

#include "devicelink/link/ZentraCom.h"

#include "framework/steps/TestStep.h"
#include "answerpanels/perimetry/PeriTestGUIs.h"
#include <platform/ProgramFolder.h>
#include "doubles/RecordingSiblingWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

using namespace shelltest;

namespace {

// In milliseconds, as it is compared with QElapsedTimer::elapsed() in afterFailureOf(), whose loop
// ends as soon as the second connection is there.
constexpr int kPatience = 10000;

// The command word sits at byte 8 of the header in a field of 16 bytes. strnlen stops at the first
// zero byte or after 16, so a word that fills the field needs no terminator. A request shorter
// than a header gives an empty string, which equals none of the expected words.
std::string word(const standin::Bytes& request) {
    if (request.size() < linkwire::kHeaderSize) return std::string();
    return std::string(reinterpret_cast<const char*>(request.data() + 8),
                       strnlen(reinterpret_cast<const char*>(request.data() + 8), 16));
}

class Wire : public ShellFixture {
protected:
    // Unlike makeWindow(), this leaves the thread start and the wait for the connection at their
    // defaults, so init() brings up a link to the controller's port. A failed ASSERT in here only
    // leaves this function; the calling test goes on.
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
        // processEvents() returns when nothing is pending, so the short sleep keeps the loop from
        // spinning, while events posted by other threads are still handled every few milliseconds.
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    // A member of the derived fixture: it is ready before a test body opens the window, and it is
    // destroyed before the base class destructor resets the window.
    standin::ScriptedController controller;
};

TEST_F(Wire, TheFirstRequestsCalibrateTheFilterAndDarkenTheDevice) {
    openConnected(sequence(acuityStep(QStringLiteral("r"))));
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    const standin::Bytes calibrate = controller.request(0);
    EXPECT_EQ(word(calibrate), "CALIBRATE");
    // Fatal, since the next line reads the first byte after the header and needs a payload to be
    // there.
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
    // Lets the three requests of the opening arrive before the click, so that they cannot be
    // mistaken for something sent after closing.
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    window->ui.pbMenue->click();
    EXPECT_EQ(platform.notifier().notices().size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->link->isRunning());
    // Counted once the link's thread has ended, so a higher number later would mean that a request
    // got out after closing.
    const std::size_t sentBeforeClosing = controller.requestCount();
    // Whatever the window still asks for stays unsent.
    window->ShowNextTest();
    window->ui.pbTest_AM_L->click();
    // Gives a late request 300 ms to show up. Without this the counts could be equal only because
    // nothing had had the time to arrive.
    runEvents(300);
    EXPECT_EQ(controller.requestCount(), sentBeforeClosing);
}

// The controller stops answering in the middle of a step and comes back
// (restarted, knowing nothing): once the link is connected again, the step
// sends its state for the current eye with no press.
class WireAfterRestart : public Wire {
protected:
    void openQuickly(const QString& xml) {
        window = std::make_unique<ZentraLocal>();
        LinkSetup setup;
        setup.port = controller.port();
        setup.endpoints.passThroughPort = 0;
        setup.endpoints.restartPort = 1;  // no peer: the request is refused at once
        // The three shortened times, 300, 50 and 100 ms, together stay far below kPatience, so the
        // failure and the new connection fit into one wait of afterFailureOf().
        setup.timing.firstAnswerTimeoutMs = 300;
        setup.timing.restartPauseMs = 50;
        setup.timing.restartConnectWaitMs = 100;
        window->setLinkSetup(setup);
        window->init();
        ASSERT_TRUE(window->openExam(writeFile(QStringLiteral("exam.vax"), xml.toUtf8())));
    }
    // Handles events until the controller has had no request for a while.
    void settle() {
        // Quiet means one whole slice of 400 ms without a new request, which is longer than the
        // 300 ms answer timeout set in openQuickly(). The first slice is run in any case, and as
        // long as each slice brings a request the loop goes on.
        std::size_t before = 0;
        do {
            before = controller.requestCount();
            runEvents(400);
        } while (controller.requestCount() != before);
    }
    // The next request goes unanswered; `press` sends one. The requests of
    // the connection after the failure, once they have stopped coming.
    QStringList afterFailureOf(const std::function<void()>& press) {
        // Without this, a request still on its way from the opening could use up the scripted
        // reaction meant for the one that `press` causes.
        settle();
        controller.script({standin::Reaction{}});
        press();
        QElapsedTimer waited;
        waited.start();
        while (controller.connectionCount() < 2 && waited.elapsed() < kPatience) runEvents(20);
        // Exactly two: a third connection would mean that the link failed once more, and the words
        // collected below would then cover only the last connection.
        EXPECT_EQ(controller.connectionCount(), 2u);
        settle();
        // Requests are assigned to a connection by time. Those stamped before the last connection
        // began, the unanswered one among them, are left out.
        const auto since = controller.connectionTimes().back();
        const auto times = controller.requestTimes();
        QStringList words;
        for (std::size_t i = 0; i < times.size(); ++i) {
            if (times[i] < since) continue;
            const standin::Bytes request = controller.request(i);
            // A request without payload becomes its bare word; otherwise the payload follows as
            // lower-case hex, so a single byte 3 reads "SET_FILTER 03".
            QString text = QString::fromStdString(word(request));
            if (request.size() > linkwire::kHeaderSize)
                text += QLatin1Char(' ') +
                        QString::fromLatin1(
                            QByteArray(reinterpret_cast<const char*>(request.data()) + linkwire::kHeaderSize,
                                       int(request.size() - linkwire::kHeaderSize))
                                .toHex());
            words.append(text);
        }
        return words;
    }
};

TEST_F(WireAfterRestart, AChartStepSendsOccluderDisplayRingAndPictureOfTheCurrentEye) {
    openQuickly(sequence(acuityStep(QStringLiteral("rl"))));
    // The step has the panels r and l. This call enters it at the right eye, and the call inside
    // afterFailureOf() moves on to the left one within the same step.
    window->ShowNextTest();
    const QStringList again = afterFailureOf([this] { window->ShowNextTest(); });  // to the left eye
    // The display place travels as a 32-bit number, lowest byte first: 176847 is 0x0002b2cf and so
    // appears as cfb20200.
    ASSERT_EQ(window->currentStep->currentEye, 1);
    // 6 m is 176847 micrometres; the left eye's occluder place is 3.
    for (const char* expected : {"SET_FILTER 03", "MOVE_DISPLAY cfb20200", "SWITCH_LIGHTS 00"})
        EXPECT_TRUE(again.contains(QString::fromLatin1(expected))) << expected << ": " << again.join(' ').toStdString();
    // Counted rather than searched for, because a picture sent twice after the reconnect would
    // pass a contains() check.
    EXPECT_EQ(again.filter(QStringLiteral("DISPLAY_IMAGE ")).size(), 1) << again.join(' ').toStdString();
}

TEST_F(WireAfterRestart, AVisualFieldStepLightsItsLedAgain) {
    openQuickly(
        sequence(QStringLiteral("<Testschritt Typ=\"PeriMonoL\" Distanz=\"\" Bereich=\"0\">"
                                "<PeriMonoL Augenmodus=\"l\"/></Testschritt>")));
    window->ShowNextTest();
    // value() gives null when there is no panel for this eye, and the cast gives null for a panel
    // of another type; the next line catches both.
    auto* panel = dynamic_cast<PeriMonoLTestGUI*>(window->currentStep->panels.value(window->currentStep->currentEye));
    ASSERT_TRUE(panel);
    panel->run.firstButton()->click();  // "Start": one LED lit
    settle();
    // "erkannt": the next LED's SWITCH_LEDS is the request left unanswered.
    const QStringList again = afterFailureOf([panel] { panel->run.firstButton()->click(); });
    // The second click has already moved the run on, so this is the LED whose request got no
    // answer, and its mask is the one that must be sent again.
    const int lit = panel->run.model().current();
    ASSERT_GE(lit, 0);
    EXPECT_TRUE(again.contains(QStringLiteral("SWITCH_LEDS ") + QString::fromLatin1(peri::ledMask(lit).toHex())))
        << again.join(' ').toStdString();
    // The picture's name is the payload, so it is compared in hex as well: "ima" becomes 696d61.
    EXPECT_TRUE(again.contains(QStringLiteral("DISPLAY_IMAGE ") +
                               QString::fromLatin1(QByteArray("images/PerimetrieTest.png").toHex())))
        << again.join(' ').toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("SWITCH_LIGHTS 00"))) << again.join(' ').toStdString();
}

TEST(WireClosing, ClosingWaitsForTheLinkAlsoInTheMiddleOfAConnectionTry) {
    TestPlatform platform;
    standin::ScriptedController silent(false);  // refuses every connection
    // Declared after the platform and the controller, so it is destroyed before them.
    ZentraLocal window;
    LinkSetup setup;
    setup.port = silent.port();
    setup.endpoints.passThroughPort = 0;
    // init() must not wait here, since the connection it would wait for cannot come about; the
    // link's thread is running all the same.
    setup.connectWaitRounds = 0;
    window.setLinkSetup(setup);
    window.init();
    ASSERT_TRUE(window.link->isRunning());
    window.show();
    window.closeApp();
    // No events are handled between closeApp() and this check, so the close itself has to wait
    // until the thread has ended.
    EXPECT_FALSE(window.link->isRunning());
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgramFolderOverride, TheEnvironmentNamesTheFolderWhenSet) {
    // A null array stands for a variable that was not set; in that case the last line leaves it
    // unset.
    const QByteArray before = qgetenv("MIRELTA_EXAM_FOLDER");
    qputenv("MIRELTA_EXAM_FOLDER", "/tmp/exam-folder/");
    // The slash at the end of the variable is dropped, so settingsFile() joins with a single one.
    // A new object is made for each check, so it does not matter whether the class reads the
    // variable when built or when asked.
    EXPECT_EQ(ApplicationProgramFolder().path(), QStringLiteral("/tmp/exam-folder"));
    EXPECT_EQ(ApplicationProgramFolder().settingsFile(), QStringLiteral("/tmp/exam-folder/Settings.ini"));
    // Set but empty counts as not set: the path falls back to the application's own directory.
    qputenv("MIRELTA_EXAM_FOLDER", "");
    EXPECT_EQ(ApplicationProgramFolder().path(), QCoreApplication::applicationDirPath());
    qunsetenv("MIRELTA_EXAM_FOLDER");
    EXPECT_EQ(ApplicationProgramFolder().path(), QCoreApplication::applicationDirPath());
    if (!before.isNull()) qputenv("MIRELTA_EXAM_FOLDER", before);
}

}  // namespace
