// The pool of the twenty symbol buttons: its keys, and who owns the buttons.
#include "ChartFixture.h"

#include "framework/symbols/SymbolButtonPool.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

TEST(SymbolButtonPool, HoldsTwentyButtons) {
    SymbolButtonPool pool;
    EXPECT_EQ(pool.count(), 20);
    for (uint key = 0; key < 20; ++key) EXPECT_NE(pool.button(key), nullptr) << key;
}

TEST(SymbolButtonPool, KeysBeyondThePoolGiveNothing) {
    SymbolButtonPool pool;
    EXPECT_EQ(pool.button(20), nullptr);
    EXPECT_EQ(pool.button(0xFFFFFFFFu), nullptr);
}

// The buttons are owned once: the pool deletes those still alive, and a
// button that died with the picture that borrowed it is not deleted again.
class ButtonOwnership : public ChartFixture {};

TEST_F(ButtonOwnership, ThePoolDeletesTheButtonsStillAlive) {
    QPointer<SymbolWidget> first = buttons->button(0);
    QPointer<SymbolWidget> last = buttons->button(19);
    buttons.reset();
    ::symbolButtons = nullptr;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(last.isNull());
}

TEST_F(ButtonOwnership, AButtonThatDiedWithItsParentIsNotDeletedAgain) {
    QPointer<SymbolWidget> button = buttons->button(3);
    {
        QWidget holder;
        button->setParent(&holder);
    }
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(buttons->button(3), nullptr);
    EXPECT_EQ(buttons->count(), 19);
    buttons.reset();  // deletes the other 19 only
    ::symbolButtons = nullptr;
}

TEST_F(ButtonOwnership, APictureGivesItsButtonsBackWhenItGoes) {
    const auto tree = parseXml(pictureXml(QStringLiteral("a.png-info"), 3, 0.5));
    QPointer<SymbolWidget> button = buttons->button(1);
    {
        SymbolTestbox picture(tree.get(), true, true);
        picture.createGui();
        EXPECT_EQ(button->parentWidget(), &picture);
        EXPECT_EQ(button->symbol(), picture.symbols().at(1));
    }
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(button->parentWidget(), nullptr);
    EXPECT_EQ(button->symbol(), nullptr);  // its record went with the picture
    EXPECT_EQ(buttons->count(), 20);
}

TEST_F(ButtonOwnership, ThePictureOutlivingThePoolHoldsNoDanglingButton) {
    const auto tree = parseXml(pictureXml(QStringLiteral("a.png-info"), 3, 0.5));
    auto picture = std::make_unique<SymbolTestbox>(tree.get(), true, true);
    picture->createGui();
    buttons.reset();
    ::symbolButtons = nullptr;
    for (SymbolWidget* button : picture->buttons()) EXPECT_EQ(button, nullptr);
    picture->createGui();  // rebinding finds no buttons and says so
    picture.reset();
}

}  // namespace
