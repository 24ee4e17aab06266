// The height buttons: HEIGHT_UP or HEIGHT_DOWN while a button is held,
// HEIGHT_STOP when the hold ends, however it ends.
#include "FrameworkFixture.h"

#include "framework/widgets/HeightWidget.h"

#include <QPushButton>
#include <QTest>
#include <QTouchEvent>

using namespace frameworktest;

namespace {

// Drives the two buttons with synthetic mouse, hide, focus and touch events and compares the
// commands that sent() has collected. sent() hands over its list and starts a new one, so each
// check sees only what came since the call before. The page is shown first, because a widget that
// was never shown gets no hide event, and the commands up to that point are then dropped.
class HeightWidgetTest : public FrameworkFixture {
protected:
    HeightWidgetTest() : widget(*new HeightWidget(&page)) {
        page.show();
        // Nothing of the showing is the test's.
        sent();
    }
    // As on the settings page.
    QWidget page;
    // Bound to a HeightWidget that the page, as its Qt parent, owns and deletes. page has to stay
    // declared above it: members are built in declaration order, and the constructor passes &page
    // as the parent.
    HeightWidget& widget;
};

TEST_F(HeightWidgetTest, PressAndReleaseStartAndStopTheMotor) {
    QTest::mousePress(widget.upButton, Qt::LeftButton);
    QTest::mouseRelease(widget.upButton, Qt::LeftButton);
    QTest::mousePress(widget.downButton, Qt::LeftButton);
    QTest::mouseRelease(widget.downButton, Qt::LeftButton);
    EXPECT_EQ(sent(), (QStringList{"HEIGHT_UP", "HEIGHT_STOP", "HEIGHT_DOWN", "HEIGHT_STOP"}));
}

TEST_F(HeightWidgetTest, APressBesideTheButtonsStopsAndReleasesThem) {
    // Halfway between the lower left corner of one button and the upper left corner of the other.
    // The two asserts make sure that the point really lies in a gap, whatever the layout does.
    const QPoint between = (widget.upButton->geometry().bottomLeft() + widget.downButton->geometry().topLeft()) / 2;
    ASSERT_FALSE(widget.upButton->geometry().contains(between));
    ASSERT_FALSE(widget.downButton->geometry().contains(between));
    QTest::mousePress(&widget, Qt::LeftButton, {}, between);
    EXPECT_EQ(sent(), QStringList{"HEIGHT_STOP"});
    // setDown() changes the state without emitting pressed(), so no HEIGHT_DOWN joins the list and
    // the next press adds just its HEIGHT_STOP.
    widget.downButton->setDown(true);
    QTest::mousePress(&widget, Qt::LeftButton, {}, between);
    EXPECT_FALSE(widget.downButton->isDown());
    EXPECT_EQ(sent(), QStringList{"HEIGHT_STOP"});
}

TEST_F(HeightWidgetTest, TheButtonsHaveTheirPicturesAtTheirOwnSize) {
    EXPECT_EQ(widget.upButton->size(), QSize(90, 90));
    EXPECT_EQ(widget.upButton->iconSize(), QSize(64, 64));
    EXPECT_FALSE(widget.upButton->icon().isNull());
    EXPECT_FALSE(widget.downButton->icon().isNull());
    EXPECT_EQ(widget.upButton->focusPolicy(), Qt::NoFocus);
}

// Ways a hold ends without a release of the button.
struct EndCase {
    const char* name;
    bool up;
    // Gets the whole widget, so a case can act on a button, on the widget itself or on its parent.
    std::function<void(HeightWidget&)> end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class HoldEndTest : public HeightWidgetTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HoldEndTest, TheMotorStopsOnceAndTheButtonIsReleased) {
    QPushButton* button = GetParam().up ? widget.upButton : widget.downButton;
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(button->isDown());
    GetParam().end(widget);
    EXPECT_FALSE(button->isDown());
    // The late release finds the button already up and must not send a second HEIGHT_STOP. For
    // HiddenDown the list is HEIGHT_DOWN from the press, HEIGHT_STOP from hide(), and nothing
    // more.
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(sent(), (QStringList{GetParam().up ? "HEIGHT_UP" : "HEIGHT_DOWN", "HEIGHT_STOP"}));
}

// Unlike a press beside the buttons, which sends HEIGHT_STOP even without a hold, these endings
// stay silent when no button is down.
TEST_P(HoldEndTest, WithoutAHoldNothingIsSent) {
    GetParam().end(widget);
    EXPECT_TRUE(sent().isEmpty());
}

void sendTouchCancel(QWidget* target) {
    QTouchEvent cancel(QEvent::TouchCancel);
    QCoreApplication::sendEvent(target, &cancel);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, HoldEndTest,
    ::testing::Values(EndCase{"HiddenUp", true, [](HeightWidget& w) { w.hide(); }},
                      EndCase{"HiddenDown", false, [](HeightWidget& w) { w.hide(); }},
                      // As when the main window leaves the settings page.
                      EndCase{"PageHidden", true, [](HeightWidget& w) { w.parentWidget()->hide(); }},
                      EndCase{"FocusLost", true,
                              [](HeightWidget& w) {
                                  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                                  QCoreApplication::sendEvent(&w, &out);
                              }},
                      EndCase{"WindowDeactivated", false,
                              [](HeightWidget& w) {
                                  // The event is delivered at once and by itself; the window's
                                  // real activation is not changed by it.
                                  QEvent change(QEvent::ActivationChange);
                                  QCoreApplication::sendEvent(&w, &change);
                              }},
                      EndCase{"TouchCancelledOnButton", false, [](HeightWidget& w) { sendTouchCancel(w.downButton); }},
                      EndCase{"TouchCancelledOnWidget", true, [](HeightWidget& w) { sendTouchCancel(&w); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
