// What the framework sends reaches the controller: the real link, started
// against the scripted controller stand-in, carries the settings step's,
// a test step's and the height buttons' commands in order.
#include "FrameworkFixture.h"

#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/widgets/HeightWidget.h"

#include "standins/ScriptedController.h"

#include "model/SequenceElements.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace frameworktest;

namespace {

// Upper limit in milliseconds for each wait in these tests. The waits end as soon as their
// condition holds, so only a failing run takes this long.
constexpr int kPatience = 10000;

// Polls the condition while keeping this thread's event loop alive, so events posted to its
// objects are still delivered. The condition is tested before the clock, so one that already holds
// returns true at once.
bool eventually(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kPatience) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives up the processor between polls so that the link's thread can get on with its work.
        QThread::msleep(2);
    }
    return true;
}

// Word and payload of a request, as queuedCommands writes them.
QString describe(const standin::Bytes& request) {
    const QByteArray bytes(reinterpret_cast<const char*>(request.data()), int(request.size()));
    // The word sits in 16 bytes from offset 8. Going through constData() stops at the first zero
    // byte, which drops the padding after a short word such as HEIGHT_UP.
    QString text = QString::fromLatin1(bytes.mid(8, 16).constData());
    // The payload begins after 32 bytes; a request that ends there gives an empty array and is
    // described by its word alone.
    const QByteArray payload = bytes.mid(32);
    if (!payload.isEmpty()) text += QLatin1Char(' ') + QString::fromLatin1(payload.toHex());
    return text;
}

// Runs a real link against the scripted controller for each test and publishes it through the
// global pointer, so the widgets under test send through it.
class WireTest : public ::testing::Test {
protected:
    WireTest() {
        LinkTiming timing;
        // Short pauses keep connecting quick, since each test starts a link of its own.
        timing.connectRetryMs = 20;
        timing.restartPauseMs = 50;
        LinkEndpoints endpoints;
        endpoints.passThroughPort = 0;
        // The keyword "class" is needed because the global variable ZentraCom hides the class of
        // the same name.
        link = std::make_unique<class ZentraCom>(&owner, true, QStringLiteral("127.0.0.1"), controller.port(),
                                                 endpoints, timing);
        ::ZentraCom = link.get();
        link->start();
    }
    ~WireTest() override {
        ::ZentraCom = nullptr;
        // The thread is told to end and waited for here, because the link object is destroyed with
        // the members right after this destructor.
        link->setExitCmd();
        link->wait(kPatience);
    }
    QStringList requests() const {
        QStringList words;
        for (const standin::Bytes& request : controller.requests()) words.append(describe(request));
        return words;
    }

    TestPlatform platform;
    standin::ScriptedController controller;
    QObject owner;
    // Declared last and so destroyed first, while the controller it talks to and the owner it was
    // given still exist.
    std::unique_ptr<class ZentraCom> link;
};

TEST_F(WireTest, SettingsStepThenATestStepThenTheHeightButtons) {
    // Commands are sent only once the link reports idle, so start-up does not mix with the
    // sequence under test.
    ASSERT_TRUE(eventually([this] { return link->state() == ZentraCom::State::idle; }));
    QTextDocument notes;
    SequenceSettingsWidget settings(&notes);
    link->lastLights = true;  // as after exam loading
    settings.enter();

    PlainStep step;
    step.addGUI(new FakePanel, 1);
    TestStepData data;
    data.setRange(1);
    data.setDistance(0.4);
    // Loading must not add commands of its own: the expected list has a single MOVE_DISPLAY for
    // settings, loading and entering together.
    link->online = false;  // as while loading
    step.loadStepData(&data);
    link->online = true;
    step.enter();

    // Pressing and releasing are separate commands, HEIGHT_UP and HEIGHT_STOP, and make up the
    // last two entries expected.
    QTest::mousePress(settings.heightWidget->upButton, Qt::LeftButton);
    QTest::mouseRelease(settings.heightWidget->upButton, Qt::LeftButton);

    const QStringList expected{"SCREENSAVER",   "SWITCH_LIGHTS 00", "MOVE_DISPLAY 90e40000",
                               "SET_FILTER 03", "HEIGHT_UP",        "HEIGHT_STOP"};
    // The link sends from its own thread, so the test waits for the number of requests before it
    // compares them; otherwise the list might still be incomplete.
    ASSERT_TRUE(controller.waitForRequests(expected.size(), kPatience));
    EXPECT_EQ(requests(), expected);
}

TEST_F(WireTest, LeavingTheSettingsPageWhileAButtonIsHeldStopsTheMotor) {
    ASSERT_TRUE(eventually([this] { return link->state() == ZentraCom::State::idle; }));
    QTextDocument notes;
    SequenceSettingsWidget settings(&notes);
    // The page has to be visible first, or hiding it later would change nothing.
    settings.widget()->show();
    // No release follows, so a stop can only come from hiding the page.
    QTest::mousePress(settings.heightWidget->downButton, Qt::LeftButton);
    // The main window's step change: the queue is cleared, the page hidden.
    link->clearQueue();
    // Hiding comes after the queue is cleared; the other way round, the clearing could throw away
    // the stop command just queued.
    settings.widget()->hide();
    ASSERT_TRUE(eventually([this] { return requests().contains(QStringLiteral("HEIGHT_STOP")); }));
    // The stop must be the last word, with no movement after it. HEIGHT_DOWN is not asserted,
    // since clearing the queue may have removed it before it was sent.
    EXPECT_EQ(requests().last(), QStringLiteral("HEIGHT_STOP"));
    EXPECT_EQ(requests().count(QStringLiteral("HEIGHT_STOP")), 1);
}

}  // namespace
