// The exam program's device link against the real controller: what the
// link sends shows on the inner display.
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "PlinthRig.h"
#include "devicelink/link/ZentraCom.h"

using namespace plinthtest;

namespace {

constexpr int kPatience = 20000;

bool eventually(const std::function<bool()>& done, int timeoutMs = kPatience) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(ExamLinkWithPlinth, DisplayImageShowsOnTheInnerDisplay) {
    PlinthRig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitForFramePixel(rig.framePath(), 0, 0, kStartColour, kPatience));

    QObject mainWindow;
    LinkEndpoints endpoints;
    endpoints.restartPort = 1;  // no restart peer: nothing listens there
    endpoints.passThroughPort = 0;
    ZentraCom link(&mainWindow, true, QStringLiteral("127.0.0.1"), rig.normalPort(), endpoints);
    std::mutex textsMutex;
    QStringList viewTexts;
    QObject::connect(&link, &ZentraCom::setInfoToView, &mainWindow, [&](const QString& text) {
        std::lock_guard<std::mutex> lock(textsMutex);
        viewTexts << text;
    });
    link.start();
    ASSERT_TRUE(eventually([&] { return link.connected.load() && link.state() == ZentraCom::State::idle; }));

    link.displayImage(QStringLiteral("quadrants.png"));
    ASSERT_TRUE(waitForFramePixel(rig.framePath(), 0, 0, Rgb{255, 0, 0}, kPatience));
    EXPECT_TRUE(eventually([&] { return link.queuedPackets().isEmpty() && link.state() == ZentraCom::State::idle; }));
    const Frame frame = readFrame(rig.framePath());
    ASSERT_EQ(frame.width, 800);
    for (const auto& [x, y] : {std::pair{0, 0}, {250, 10}, {10, 200}, {399, 299}, {400, 300}, {799, 599}})
        EXPECT_TRUE(frame.at(x, y) == quadrantColour(x % 400, y % 300, 400, 300)) << x << "," << y;

    link.showScreensaver();
    EXPECT_TRUE(waitForFramePixel(rig.framePath(), 400, 300, kScreensaverColour, kPatience));
    EXPECT_TRUE(eventually([&] { return link.queuedPackets().isEmpty() && link.state() == ZentraCom::State::idle; }));

    link.setExitCmd();
    EXPECT_TRUE(link.wait(kPatience));
    std::lock_guard<std::mutex> lock(textsMutex);
    EXPECT_TRUE(viewTexts.isEmpty()) << viewTexts.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
