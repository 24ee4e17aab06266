// The status label: ready and busy pictures.
#include "LinkFixture.h"

#include "framework/images/GuiImages.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>

using namespace linktest;
using standin::Step;

namespace {

// Pictures are compared as QImage because its equality goes by pixel content, while QPixmap has no
// comparison operator.
QImage picture(const char* path) { return QPixmap(QString::fromLatin1(path)).toImage(); }

QImage shown(const QLabel& label) { return label.pixmap().toImage(); }

// The status lamp as the program shows it: the link's picture on a label.
void showLampOn(ZentraCom& link, QLabel& label) {
    // The label is the context object, so the connection ends with the label and the lambda runs
    // in the label's thread. A signal emitted in that same thread changes the picture before the
    // emit returns.
    QObject::connect(&link, &ZentraCom::statusLampChanged, &label, [&label](bool ready) {
        label.setPixmap(QPixmap(QString::fromLatin1(ready ? GuiImages::readyLamp : GuiImages::busyLamp)));
    });
}

TEST(StatusPictures, AreCompiledInAt300By300) {
    for (const char* path : {GuiImages::readyLamp, GuiImages::busyLamp}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(path)));
        EXPECT_EQ(picture(path).size(), QSize(300, 300));
    }
    // If both pictures were alike, the label test below could not tell ready from busy.
    EXPECT_NE(picture(GuiImages::readyLamp), picture(GuiImages::busyLamp));
}

class StatusLabelTest : public LinkFixture {};

TEST_F(StatusLabelTest, BusyWhileCommandsRunAndReadyAfterwards) {
    QLabel label;
    // The gate holds back both answers until openGate(), so the busy state lasts as long as the
    // checks need it.
    controller->script({{Step::gate(), Step::answer("RE_RECEIVED"), Step::answer("RE_SUCCESS")}});
    startLink(quickTiming(), true, [&label](ZentraCom& l) { showLampOn(l, label); });
    ASSERT_TRUE(eventually([this] { return link->readyShown.load(); }));  // idle: ready
    ASSERT_TRUE(eventually([&] { return shown(label) == picture(GuiImages::readyLamp); }));

    link->heightUp();
    EXPECT_FALSE(link->readyShown.load());
    EXPECT_EQ(shown(label), picture(GuiImages::busyLamp));  // at once, in the GUI thread
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    // Delivers what has been queued for the GUI thread so far; the lamp must stay busy, since no
    // answer has been sent yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(label), picture(GuiImages::busyLamp));

    controller->openGate();
    ASSERT_TRUE(eventually([&] { return shown(label) == picture(GuiImages::readyLamp); }));
    EXPECT_TRUE(link->readyShown.load());
}

TEST_F(StatusLabelTest, UnchangedWhenTheControllerIsAbsentAtStart) {
    // This controller reserves its port without listening on it, so the link's connects are
    // refused.
    controller = std::make_unique<standin::ScriptedController>(false);
    QLabel label;
    const QPixmap start(8, 8);
    label.setPixmap(start);
    LinkTiming timing = quickTiming();
    timing.connectWaitMs = 100;
    startLink(timing, false, [&label](ZentraCom& l) { showLampOn(l, label); });
    ASSERT_TRUE(reports.log.waitFor(QStringLiteral("ZentraCom::run() - FAIL-2x Socket can not Connected")));
    link->heightUp();  // dropped: offline
    QCoreApplication::processEvents();
    // Setting another pixmap would bring another cache key, even if it looked the same, so an
    // equal key shows that the picture was not replaced.
    EXPECT_EQ(label.pixmap().cacheKey(), start.cacheKey());
    EXPECT_EQ(reports.finished.load(), 1);
}

}  // namespace
