// The results step: its enter, its table and scroll buttons.
#include "FrameworkFixture.h"

#include "framework/sequence/SequenceResultWidget.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

using namespace frameworktest;

namespace {

// Runs the results step on its own and checks both what it sends on entering and how its page is
// set up. Commands are read back through sent(), and the table is filled by the tests themselves.
class SequenceResultTest : public FrameworkFixture {};

// The step does not remember an earlier enter: the second sends the same pair again, in the same
// order.
TEST_F(SequenceResultTest, EveryEnterShowsTheScreensaverAndSwitchesTheRingOff) {
    SequenceResultWidget step;
    step.enter();
    step.enter();
    EXPECT_EQ(sent(), (QStringList{"SCREENSAVER", "SWITCH_LIGHTS 00", "SCREENSAVER", "SWITCH_LIGHTS 00"}));
}

TEST_F(SequenceResultTest, OfflineTheEnterSendsNothing) {
    SequenceResultWidget step;
    // Set after the step is built, so the state of the link has to be looked at when the step is
    // entered.
    link->online = false;
    step.enter();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SequenceResultTest, ColumnWidths) {
    SequenceResultWidget step;
    // The columns must exist before their widths are set.
    step.table->setColumnCount(6);
    EXPECT_EQ(step.setColumnWidths(), step.table);
    const int widths[] = {150, 110, 75, 120, 120, 120};
    for (int column = 0; column < 6; ++column) EXPECT_EQ(step.table->columnWidth(column), widths[column]) << column;
}

TEST_F(SequenceResultTest, TheButtonsScrollATableThatTakesNoFocusAndNoSelection) {
    SequenceResultWidget step;
    QTableWidget* table = step.table;
    table->setColumnCount(3);
    table->setRowCount(40);
    for (int row = 0; row < 40; ++row) table->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
    step.resize(540, 300);
    step.show();
    // The scroll bar gets its range when the shown table is laid out, so the events are handled
    // before the range is read.
    QCoreApplication::processEvents();
    QScrollBar* bar = table->verticalScrollBar();
    EXPECT_EQ(bar, step.verticalScrollBar);
    // Without a range the maximum would be 0, and both value checks below would pass with buttons
    // that do nothing.
    ASSERT_GT(bar->maximum(), 0);
    step.pbScrollDown->click();
    // One click goes all the way to the end, not a row or a page further.
    EXPECT_EQ(bar->value(), bar->maximum());
    step.pbScrollUp->click();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_FALSE(table->showGrid());
}

TEST_F(SequenceResultTest, ThePageIsTheFormsFrameInTheStepsContext) {
    SequenceResultWidget step;
    EXPECT_EQ(step.widget(), step.qfResultFrame);
    EXPECT_EQ(step.name(), QStringLiteral("Zusammenfassung"));
    // metaObject() names the nearest class with a meta-object of its own, which is also the
    // context that tr() looks texts up in.
    EXPECT_STREQ(step.metaObject()->className(), "TestStep");
    EXPECT_EQ(step.testType(), 0);
    EXPECT_TRUE(step.icon(true).isNull());
    EXPECT_EQ(step.objectName(), QStringLiteral("SequenzresultGuiClass"));
    EXPECT_EQ(step.pbScrollUp->iconSize(), QSize(65, 70));
}

}  // namespace
