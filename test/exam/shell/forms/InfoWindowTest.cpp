// The message dialog: which buttons and lines show for each choice of
// buttons, what exec() returns for each button, and its text area.
#include "shell/forms/InfoWindow.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The four flags go to setButtons() in this order. `visible` has one digit per widget: "0111001"
// means that pbYes, the line, pbNo and the frame show, and the rest is hidden.
struct ButtonsCase {
    bool ok, yes, no, cancel;
    // Visible afterwards: pbOk pbYes qlYesNo pbNo qlCancel pbCancel qfButtons.
    const char* visible;
};

// gtest finds this by its argument type and uses it in failure messages, where it would otherwise
// print the raw bytes of the struct.
void PrintTo(const ButtonsCase& c, std::ostream* os) {
    *os << "ok " << c.ok << " yes " << c.yes << " no " << c.no << " cancel " << c.cancel;
}

class InfoWindowButtons : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(InfoWindowButtons, ShowTheChosenButtonsAndTheirLines) {
    const ButtonsCase& c = GetParam();
    InfoWindow dialog;
    dialog.setButtons(c.ok, c.yes, c.no, c.cancel);
    dialog.show();
    QCoreApplication::processEvents();
    // The order has to match the digits of ButtonsCase::visible, since the string below is built
    // by position.
    const QWidget* widgets[] = {dialog.ui.pbOk,     dialog.ui.pbYes,    dialog.ui.qlYesNo,  dialog.ui.pbNo,
                                dialog.ui.qlCancel, dialog.ui.pbCancel, dialog.ui.qfButtons};
    std::string visible;
    for (const QWidget* w : widgets) visible += w->isVisible() ? '1' : '0';
    EXPECT_EQ(visible, c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, InfoWindowButtons,
    ::testing::Values(ButtonsCase{true, false, false, false, "1000001"},  // the "no printer" message
                      ButtonsCase{false, true, true, false, "0111001"},   // the reset question
                      ButtonsCase{false, false, false, true, "0000111"},  // "Abbrechen" alone, with its line
                      ButtonsCase{true, true, true, true, "1111111"},
                      ButtonsCase{false, false, false, false, "0000000"}));  // the grey frame goes too

// The first call hides the frame together with the buttons, so the second has to bring back the
// frame as well as pbYes, and must leave pbNo hidden.
TEST(InfoWindow, ButtonsComeBackAfterBeingHidden) {
    InfoWindow dialog;
    dialog.setButtons(false, false, false, false);
    dialog.setButtons(false, true, false, false);
    dialog.show();
    EXPECT_TRUE(dialog.ui.qfButtons->isVisible());
    EXPECT_TRUE(dialog.ui.pbYes->isVisible());
    EXPECT_FALSE(dialog.ui.pbNo->isVisible());
}

struct ResultCase {
    const char* name;
    // A pointer to a member of the form class, so that a case can name its button before any
    // dialog exists; the test applies it to its own dialog.
    QPushButton* Ui::InfoWindowGuiClass::*button;  // nullptr: the window is closed
    int result;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class InfoWindowResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(InfoWindowResult, ExecReturns) {
    InfoWindow dialog;
    dialog.setButtons(true, true, true, true);
    const ResultCase& c = GetParam();
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop is going. Capturing by reference works because exec() returns only after the lambda has
    // closed the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        if (c.button)
            (dialog.ui.*(c.button))->click();
        else
            dialog.close();
    });
    EXPECT_EQ(dialog.exec(), c.result);
    EXPECT_FALSE(dialog.isVisible());
}

// Only "Ja" accepts. OK, "Nein", "Abbrechen" and closing the window all give Rejected, so a caller
// cannot tell them apart by the result. The last argument makes `name` part of the test's name, so
// it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Buttons, InfoWindowResult,
                         ::testing::Values(ResultCase{"Ja", &Ui::InfoWindowGuiClass::pbYes, QDialog::Accepted},
                                           ResultCase{"Nein", &Ui::InfoWindowGuiClass::pbNo, QDialog::Rejected},
                                           ResultCase{"OK", &Ui::InfoWindowGuiClass::pbOk, QDialog::Rejected},
                                           ResultCase{"Abbrechen", &Ui::InfoWindowGuiClass::pbCancel,
                                                      QDialog::Rejected},
                                           ResultCase{"closed", nullptr, QDialog::Rejected}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST(InfoWindow, StartsFramelessWithTheStatusBarHidden) {
    InfoWindow dialog;
    // windowFlags() also carries the window type in its low bits. With those masked out, equality
    // means that frameless is the only hint set.
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.parent(), nullptr);
    dialog.show();
    // The bar stays hidden when the dialog is shown; only setStatusVisible() brings it up, and
    // showing or hiding it leaves its value at 0.
    EXPECT_FALSE(dialog.ui.pbStatus->isVisible());
    dialog.setStatusVisible(true);
    EXPECT_TRUE(dialog.ui.pbStatus->isVisible());
    dialog.setStatusVisible(false);
    EXPECT_FALSE(dialog.ui.pbStatus->isVisible());
    EXPECT_EQ(dialog.ui.pbStatus->value(), 0);
}

TEST(InfoWindow, LongTextWrapsInsideTheTextArea) {
    InfoWindow dialog;
    dialog.setButtons(true, false, false, false);
    // Contains one line break of its own, so without wrapping it would take up just two lines.
    const QString text = QStringLiteral("Druckvorgang abgebrochen...\nEs wurde kein Drucker gefunden! ") +
                         QStringLiteral("Bitte den Drucker einschalten und erneut versuchen. ").repeated(3);
    dialog.setText(text);
    dialog.setGeometry(0, 65, 800, 354);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.ui.lbMiddleInfo->text(), text);
    EXPECT_LE(dialog.width(), 800);
    EXPECT_GE(dialog.ui.lbMiddleInfo->width(), 480);
    EXPECT_LE(dialog.ui.lbMiddleInfo->geometry().right(), dialog.width());
    const int line = dialog.ui.lbMiddleInfo->fontMetrics().lineSpacing();
    // At a width of 480, the minimum checked above, the text must need the height of four lines or
    // more, which only wrapping can bring about.
    EXPECT_GE(dialog.ui.lbMiddleInfo->heightForWidth(480), 4 * line);
}

}  // namespace
