// The age keypad (digits appended as typed, read back as an int or 0) and
// the operator's dot display (exactly one picture visible).
#include "answerpanels/recovery/RecoveryAgeWidget.h"
#include "answerpanels/recovery/RecoveryWidget.h"

#include "FrameworkFixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The digit buttons by their text, as the operator sees them.
QPushButton* digitButton(RecoveryAgeWidget& keypad, QChar digit) {
    // Gives null when no button carries the digit, which the callers assert on before clicking.
    for (QPushButton* button : keypad.findChildren<QPushButton*>())
        if (button->text() == QString(digit)) return button;
    return nullptr;
}

// The text and the number are expected separately, since the field keeps what was typed even where
// the number read from it differs.
struct KeypadCase {
    const char* name;
    const char* typed;  // digits pressed in order; 'c' presses the clear button
    const char* text;
    int age;
};

TEST(RecoveryKeypad, PressedDigitsGiveTheAge) {
    // The text keeps the leading zero, while the number read from it does not: 012 gives 12. Ten
    // digits such as 1234567890 still fit below the int limit of 2147483647; 99999999999 does not,
    // so the age is 0 although the text stays. Digits typed after a clear start a new number.
    const KeypadCase cases[] = {
        {"nothing typed", "", "", 0},
        {"leading zero ignored", "012", "012", 12},
        {"every digit button", "1234567890", "1234567890", 1234567890},
        {"above the int range", "99999999999", "99999999999", 0},
        {"cleared", "45c", "", 0},
        {"typed after a clear", "45c3", "3", 3},
    };
    for (const KeypadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new keypad for each row, because typed digits would otherwise be appended to those of
        // the row before.
        RecoveryAgeWidget keypad;
        for (const char* key = c.typed; *key; ++key) {
            if (*key == 'c') {
                keypad.pushButton_45->click();
                continue;
            }
            QPushButton* button = digitButton(keypad, QLatin1Char(*key));
            ASSERT_NE(button, nullptr);
            button->click();
        }
        EXPECT_EQ(keypad.leAge->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(keypad.getAge(), c.age);
    }
}

// Pins sizes, texts and limits of the form, so a change to the layout shows up here.
TEST(RecoveryKeypad, FormAsLaidOut) {
    RecoveryAgeWidget keypad;
    EXPECT_EQ(keypad.objectName(), QStringLiteral("RecoveryAgeGUIClass"));
    EXPECT_EQ(keypad.size(), QSize(414, 240));
    EXPECT_EQ(keypad.parentWidget(), nullptr);
    EXPECT_EQ(keypad.label->text(), QStringLiteral("Alter des Probanden:"));
    EXPECT_EQ(keypad.leAge->geometry(), QRect(275, 5, 126, 44));
    // This is the default length of a QLineEdit, and there is no validator either. The field
    // itself does not limit the age, so getAge() has to cope with any length of text.
    EXPECT_EQ(keypad.leAge->maxLength(), 32767);
    EXPECT_EQ(keypad.leAge->validator(), nullptr);
    EXPECT_FALSE(keypad.pushButton_45->icon().isNull());
    const char* const upper = "12345";
    const char* const lower = "67890";
    const QPushButton* rows[] = {keypad.pushButton_10, keypad.pushButton_11, keypad.pushButton_12, keypad.pushButton_13,
                                 keypad.pushButton_14, keypad.pushButton_15, keypad.pushButton_16, keypad.pushButton_17,
                                 keypad.pushButton_18, keypad.pushButton_19};
    // The buttons are listed in the order 1 to 9, then 0, five to a string: button 7 takes
    // lower[2], which is 8.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->text(), QString(QLatin1Char(i < 5 ? upper[i] : lower[i - 5])));
        // Without focus on the buttons, a click leaves the keyboard focus where it was.
        EXPECT_EQ(rows[i]->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(rows[i]->minimumHeight(), 70);
        EXPECT_EQ(rows[i]->maximumHeight(), 70);
    }
    EXPECT_EQ(keypad.pushButton_45->focusPolicy(), Qt::NoFocus);
}

// A digit pressed after setAge() is appended to the text set: 41 and a 1 give 411. Setting an
// empty text reads back as 0, the same as nothing typed.
TEST(RecoveryKeypad, SetAgeReplacesTheText) {
    RecoveryAgeWidget keypad;
    keypad.setAge(QStringLiteral("41"));
    keypad.pushButton_10->click();
    EXPECT_EQ(keypad.getAge(), 411);
    keypad.setAge(QString());
    EXPECT_EQ(keypad.getAge(), 0);
}

// ---------------------------------------------------------------- dots

enum class Shown { Black, Six, Seven };

// Reduces the three labels to the one picture shown and fails the calling test if none or several
// are shown.
Shown shown(const RecoveryWidget& display) {
    // Uses isHidden() because the display is never shown in these tests: isVisible() would be
    // false for every label, whatever the widget had selected.
    const int visible = int(!display.blackLabel->isHidden()) + int(!display.sixDotsLabel->isHidden()) +
                        int(!display.sevenDotsLabel->isHidden());
    EXPECT_EQ(visible, 1) << "exactly one picture is visible";
    if (!display.blackLabel->isHidden()) return Shown::Black;
    return display.sixDotsLabel->isHidden() ? Shown::Seven : Shown::Six;
}

// The steps run in the order of the fields: construct, set the variant, show black, show dots.
struct DotsCase {
    const char* name;
    int variant;     // given to the constructor
    int setVariant;  // -1: not called
    bool black;      // showBlack() first
    bool dots;       // then showDots()
    Shown expected;
};

TEST(RecoveryDots, OnePictureAtATime) {
    // Setting a variant alone does not change the picture; it takes effect with the next
    // showDots(). For a variant other than 0 and 1, showDots() leaves whatever is on display:
    // black stays black, and the six dots of a new widget stay too.
    const DotsCase cases[] = {
        {"as built", 0, -1, false, false, Shown::Six},
        {"black", 0, -1, true, false, Shown::Black},
        {"six dots after black", 0, -1, true, true, Shown::Six},
        {"seven dots after black", 1, -1, true, true, Shown::Seven},
        {"variant set later", 0, 1, true, true, Shown::Seven},
        {"variant set, not yet shown", 0, 1, false, false, Shown::Six},
        {"unknown variant keeps black", 0, 2, true, true, Shown::Black},
        {"unknown variant keeps the dots", 5, -1, false, true, Shown::Six},
    };
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryWidget display(c.variant);
        // The value -1 marks rows that keep the variant given to the constructor.
        if (c.setVariant >= 0) display.setVariant(c.setVariant);
        if (c.black) display.showBlack();
        if (c.dots) display.showDots();
        EXPECT_EQ(shown(display), c.expected);
    }
}

TEST(RecoveryDots, PicturesComeFromTheProgram) {
    RecoveryWidget display(0);
    EXPECT_EQ(display.maximumSize(), QSize(624, 372));
    for (const QLabel* label : {display.blackLabel, display.sixDotsLabel, display.sevenDotsLabel}) {
        // A null pixmap would mean that the picture was not found in the program's resources.
        EXPECT_FALSE(label->pixmap().isNull());
        EXPECT_TRUE(label->hasScaledContents());
    }
}

}  // namespace
