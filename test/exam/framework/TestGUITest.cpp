// The panel base: the defaults of the operations that only some tests
// support, and the result protocol.
#include "FrameworkFixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>

using namespace frameworktest;

namespace {

class TestGUITest : public FrameworkFixture {};

// The questions are answered with zero, false or an empty text and the buttons do nothing, so
// callers need not ask first whether a panel has pictures. No command may go out either.
TEST_F(TestGUITest, APanelWithoutPicturesAnswersNothingAndIgnoresThePictureButtons) {
    FakePanel panel;
    panel.nextSubPic();
    panel.prevSubPic();
    panel.setTestVisusMinus();
    panel.setTestVisusPlus();
    panel.refreshSymbols();
    EXPECT_EQ(panel.getTestVisusCount(), 0);
    EXPECT_EQ(panel.getCurntTestIdx(), 0);
    EXPECT_FALSE(panel.existsBiggerVisus());
    EXPECT_FALSE(panel.existsSmallerVisus());
    EXPECT_FALSE(panel.existsBiggerKontrast());
    EXPECT_FALSE(panel.existsSmallerKontrast());
    EXPECT_TRUE(panel.getNextDPT().isEmpty());
    EXPECT_TRUE(panel.getPrevDPT().isEmpty());
    EXPECT_EQ(panel.pictureCount, 0);
    EXPECT_EQ(panel.currentPicture, 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(TestGUITest, SetResultChangesTextAndStateWithoutReporting) {
    FakePanel panel;
    QSignalSpy entered(&panel, &TestGUI::valueEntered);
    panel.setResult(QStringLiteral("nicht regelrecht"), TestGUI::Failed);
    EXPECT_EQ(panel.resultText(), QStringLiteral("nicht regelrecht"));
    EXPECT_EQ(panel.resultState(), TestGUI::Failed);
    EXPECT_EQ(entered.count(), 0);
    // The grade at the end proves that the spy is connected, so the count of 0 before it means
    // that setResult() is silent.
    panel.grade(TestGUI::Passed);
    EXPECT_EQ(entered.count(), 1);
}

TEST_F(TestGUITest, ClearOfAPassedPanelGivesIncompleteSilently) {
    FakePanel panel;
    panel.setResult(QStringLiteral("regelrecht"), TestGUI::Passed);
    QSignalSpy entered(&panel, &TestGUI::valueEntered);
    // The qualified name selects the clear() of the base class, whatever FakePanel overrides, so
    // text and state are checked as the base leaves them.
    panel.TestGUI::clear();
    EXPECT_EQ(panel.resultState(), TestGUI::Incomplete);
    EXPECT_EQ(panel.resultText(), QStringLiteral("unvollständig"));
    EXPECT_EQ(entered.count(), 0);
}

// Once the label has another parent, Qt no longer deletes it together with the panel's children,
// so the panel has to delete it itself. The QPointer turns null when that has happened.
TEST_F(TestGUITest, TheResultLabelIsLeftAndTopAlignedAndGoesWithThePanel) {
    auto* panel = new FakePanel;
    QPointer<QLabel> label = panel->resultLabel.data();
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QWidget elsewhere;
    label->setParent(&elsewhere);
    delete panel;
    EXPECT_TRUE(label.isNull());
}

TEST_F(TestGUITest, TheTestLayoutLosesItsMargins) {
    FakePanel panel;
    auto* layout = new QGridLayout;
    layout->setContentsMargins(9, 9, 9, 9);
    panel.setTestLayout(layout);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    // Setting the layout makes the panel its parent, so the test must not delete it.
    EXPECT_EQ(layout->parentWidget(), &panel);
}

TEST(TabWidget, HasNoVisibleTabsAndNoParent) {
    myTabWidgt tabs;
    EXPECT_EQ(tabs.parent(), nullptr);
    EXPECT_TRUE(tabs.tabBar()->isHidden());
    EXPECT_TRUE(tabs.documentMode());
    EXPECT_EQ(tabs.contentsMargins(), QMargins(0, 0, 0, 0));
}

}  // namespace
