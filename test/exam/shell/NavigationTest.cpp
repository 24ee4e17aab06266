// Walking the steps and eyes: eye buttons, the queue on moves, the layout of
// the results page, clearing, the clock, the menu button and an empty
// sequence.
#include "ShellFixture.h"

#include "shell/forms/InfoWindow.h"

#include "framework/sequence/SequenceResultWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/steps/TestGUI.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceWidget.h"

#include "model/Eyes.h"
#include "devicelink/link/ZentraCom.h"
#include "doubles/RecordingSiblingWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>
#include <QTimer>

#include <utility>

using namespace shelltest;

namespace {

// Tests built on this fixture address steps by index after openTwoSteps: 0 is the settings page, 1
// the two-eye acuity step, 2 the right-eye one and 3 the results page, which loading puts last.
// Changing the template shifts every index and row number the tests below rely on.
class Navigation : public ShellFixture {
protected:
    // Settings step, a two-eye acuity step, a right-eye acuity step.
    void openTwoSteps() {
        openTemplate(sequence(acuityStep(QStringLiteral("rl")) + acuityStep(QStringLiteral("r"))));
        ASSERT_EQ(window->steps.size(), 4);
    }
};

struct EyeOrderCase {
    // Written as it is to the "eyeorder" setting. With 1, for example, the columns {2, 0, 1} put
    // the right eye last, the left eye first and both eyes in the middle.
    int eyeOrder;
    int columns[3];  // of the right, left and both-eyes buttons
};

class EyeButtonPlacement : public ShellFixture, public ::testing::WithParamInterface<EyeOrderCase> {};

TEST_P(EyeButtonPlacement, FollowsTheEyeOrder) {
    // The setting has to be in place before makeWindow: nothing else runs before the layout is
    // read, so the placement must come from building the window.
    platform.setSetting(QStringLiteral("eyeorder"), GetParam().eyeOrder);
    makeWindow();
    QGridLayout* layout = window->ui.eyeButton_layout;
    // The button names do not follow the eyes: AM_L is the right eye's, AM_M the left eye's and
    // AM_R the one for both. The array keeps the order of the case's columns.
    QPushButton* const buttons[] = {window->ui.pbTest_AM_L, window->ui.pbTest_AM_M, window->ui.pbTest_AM_R};
    for (int eye = 0; eye < 3; ++eye) {
        // Row and column start at -1, so a button that is not in the layout cannot pass for one at
        // row 0, column 0.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(buttons[eye]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 0) << "eye " << eye;
        EXPECT_EQ(column, GetParam().columns[eye]) << "eye " << eye;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Orders, EyeButtonPlacement,
                         ::testing::Values(EyeOrderCase{0, {0, 1, 2}},
                                           EyeOrderCase{1, {2, 0, 1}},
                                           EyeOrderCase{2, {1, 2, 0}},
                                           EyeOrderCase{3, {2, 1, 0}},
                                           EyeOrderCase{4, {1, 0, 2}},
                                           EyeOrderCase{5, {0, 2, 1}}));
// clang-format on

struct LanguageCase {
    const char* language;
    // Points taken off the size that the buttons have in a window made before the language is set.
    int fontShrink;
    const char* plusIcon;
};

class LanguageLook : public ShellFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageLook, ChoosesEyeButtonFontsAndContrastIcons) {
    makeWindow();
    // The baseline comes from a first window, so the expected sizes stay relative to the form's
    // own font. The language is set between the two windows, and the checks read the second one.
    const int plainSize = window->ui.pbTest_AM_L->font().pointSize();
    platform.setSetting(QStringLiteral("language"), QString::fromLatin1(GetParam().language));
    makeWindow();
    for (QPushButton* button : {window->ui.pbTest_AM_L, window->ui.pbTest_AM_M, window->ui.pbTest_AM_R})
        EXPECT_EQ(button->font().pointSize(), plainSize - GetParam().fontShrink);
    EXPECT_EQ(window->visusPlusIconPath,
              QStringLiteral(":/ZentraLocal/Resources/guiImages/TestGui/") + QString::fromLatin1(GetParam().plusIcon));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLook,
                         ::testing::Values(LanguageCase{"Deutsch", 0, "Icon_KPlus.png"},
                                           LanguageCase{"Englisch", 0, "Icon_VPlusEngl.png"},
                                           LanguageCase{"Francais", 4, "Icon_VPlusEngl.png"}));

// Next goes through the eyes of a step before it leaves the step: from the settings page the
// two-eye step takes two presses, right eye then left, and the right-eye step takes one. At both
// ends of the sequence the index stays where it is.
TEST_F(Navigation, NextWalksTheEyesThenTheSteps) {
    openTwoSteps();
    window->ShowNextTest();
    EXPECT_EQ(window->currentIndex, 1);
    EXPECT_TRUE(window->rightEyeActive);
    EXPECT_TRUE(window->ui.pbTest_AM_L->isDown());
    window->ShowNextTest();
    EXPECT_EQ(window->currentIndex, 1);  // the second eye first
    EXPECT_TRUE(window->leftEyeActive);
    EXPECT_FALSE(window->rightEyeActive);
    EXPECT_TRUE(window->ui.pbTest_AM_M->isDown());
    window->ShowNextTest();
    EXPECT_EQ(window->currentIndex, 2);
    window->ShowNextTest();
    EXPECT_EQ(window->currentIndex, 3);  // results
    window->ShowNextTest();
    EXPECT_EQ(window->currentIndex, 3);  // no wrap
    // Jumps straight back to index 0, so that the Previous call after it starts on the first page
    // and has nowhere to go.
    window->setSettingStep();
    window->ShowPreviewTest();
    EXPECT_EQ(window->currentIndex, 0);
    // isVisibleTo asks whether the button would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(window->ui.pBShowPreview->isVisibleTo(window.get()));
}

TEST_F(Navigation, ThePanelShowsOnlyTheButtonsOfTheStepsEyes) {
    openTwoSteps();
    window->ShowNextTest();
    EXPECT_TRUE(window->ui.pbTest_AM_L->isVisibleTo(window.get()));
    EXPECT_TRUE(window->ui.pbTest_AM_M->isVisibleTo(window.get()));
    // The "rl" step has a panel for each eye on its own and none for both eyes together, so the
    // third button stays hidden.
    EXPECT_FALSE(window->ui.pbTest_AM_R->isVisibleTo(window.get()));
    EXPECT_EQ(window->ui.lbTest_TopInfo->text(), window->steps.at(1)->name());
}

TEST_F(Navigation, PressingTheActiveEyeAgainReseatsTheOccluderWithoutMovingTheDisplay) {
    openTwoSteps();
    window->ShowNextTest();
    // The result is dropped on purpose: this takes away the commands of entering the step, so that
    // the next call to sent() begins with those of the click.
    sent();
    window->ui.pbTest_AM_L->click();  // the right eye, already active
    const QStringList commands = sent();
    // Fatal, because the lines after it index the list up to entry 3.
    ASSERT_GE(commands.size(), 4);
    EXPECT_EQ(commands.at(0), QStringLiteral("CALIBRATE 04"));
    // The ring's state is not trusted after a re-seat: "off" goes out again.
    EXPECT_EQ(commands.at(1), QStringLiteral("SWITCH_LIGHTS 00"));
    // 01 goes with the right eye here; the left eye's entry in the next test sends 03.
    EXPECT_EQ(commands.at(2), QStringLiteral("SET_FILTER 01"));
    EXPECT_TRUE(commands.at(3).startsWith(QStringLiteral("DISPLAY_IMAGE "))) << commands.at(3).toStdString();
    // The step's entry may position the display, but a re-seat for the same eye must not, at any
    // place in the list and not just among the first four commands.
    for (const QString& command : commands) EXPECT_FALSE(command.startsWith(QStringLiteral("MOVE_DISPLAY")));
    EXPECT_TRUE(window->ui.pbTest_AM_L->isDown());
    // Leaving out the move must not outlast the click: later steps still have to be able to
    // position the display.
    EXPECT_TRUE(window->link->displayMovesEnabled);
}

TEST_F(Navigation, PressingAnotherEyeEntersIt) {
    openTwoSteps();
    window->ShowNextTest();
    sent();
    window->ui.pbTest_AM_M->click();  // the left eye
    EXPECT_EQ(window->steps.at(1)->currentEye, int(Eyes::Left));
    EXPECT_TRUE(window->leftEyeActive);
    EXPECT_TRUE(sent().contains(QStringLiteral("SET_FILTER 03")));
}

struct MoveCase {
    const char* name;
    int from;  // step index to start on
    // A plain function pointer is enough, since the lambdas in kMoves capture nothing and get the
    // window as their argument. Each one makes exactly one move, by a slot, a button or a signal.
    void (*move)(ZentraLocal& window);
    int to;
    // True where the marker queued on the old step must be gone after the move.
    bool dropsQueue;
};

class QueueOnMove : public Navigation, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(QueueOnMove, DropsWhatTheOldStepQueuedOnlyOnNextAndPrevious) {
    openTwoSteps();
    // Enters the start step directly. Walking there with ShowNextTest would need a different
    // number of calls for each case and would itself drop the queue.
    window->currentIndex = GetParam().from;
    window->setCurrentTest();
    // A marker no step sends.
    window->link->heightUp();
    GetParam().move(*window);
    EXPECT_EQ(window->currentIndex, GetParam().to);
    // The left side is true when the marker is gone. For "NextStep", from 2 to 3, it must be gone;
    // for "NextEye" the index stays 1 and the marker must still be queued, because a change of eye
    // is not a change of step.
    EXPECT_EQ(!queuedCommands(*window->link).contains(QStringLiteral("HEIGHT_UP")), GetParam().dropsQueue);
}

// "NextEye" starts on step 1, which is entered on its right eye, so one Next only reaches the left
// eye. "SummaryRow" emits the table's signal as a double click would: its rows leave out the
// settings page, so row 1 stands for step 2.
const MoveCase kMoves[] = {
    {"NextStep", 2, [](ZentraLocal& w) { w.ShowNextTest(); }, 3, true},
    {"NextEye", 1, [](ZentraLocal& w) { w.ShowNextTest(); }, 1, false},
    {"PreviousStep", 2, [](ZentraLocal& w) { w.ShowPreviewTest(); }, 1, true},
    {"SettingsButton", 2, [](ZentraLocal& w) { w.ui.pbShowSettings->click(); }, 0, false},
    {"ResultsButton", 1, [](ZentraLocal& w) { w.ui.pbShowResult->click(); }, 3, false},
    {"SummaryRow", 3, [](ZentraLocal& w) { emit w.resultsStep->table->cellDoubleClicked(1, 4); }, 2, false},
};

// The generator puts the case's name in place of a number in the test's name. Names must be unique
// and may hold only characters that GoogleTest accepts, so no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Moves, QueueOnMove, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, TheResultsPageRearrangesTheWindowUntilTheNextStep) {
    openTwoSteps();
    // Both places are noted before the results page moves the frames, as the window must return to
    // exactly these and not to some fixed layout.
    const QRect testFrame = window->ui.qfTestframe->geometry();
    const QRect nextPrevious = window->ui.qfButNextPrevTest->geometry();
    window->setResultsStep();
    EXPECT_EQ(window->ui.qfTestframe->geometry(), QRect(0, 62, 802, 360));
    EXPECT_EQ(window->ui.qfButNextPrevTest->geometry(), QRect(561, 421, 245, 62));
    EXPECT_FALSE(window->ui.qfInfo->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ui.pBShowNext->isVisibleTo(window.get()));
    EXPECT_TRUE(window->ui.pbPrintSummary->isVisibleTo(window.get()));
    EXPECT_TRUE(window->ui.pbResetAllTests->isVisibleTo(window.get()));
    EXPECT_EQ(window->ui.lbTestDistanceArea->text(), QString());
    // Goes from index 3 to step 2, an ordinary test step, which must undo each change that the
    // results page made.
    window->ShowPreviewTest();
    EXPECT_EQ(window->ui.qfTestframe->geometry(), testFrame);
    EXPECT_EQ(window->ui.qfButNextPrevTest->geometry(), nextPrevious);
    EXPECT_TRUE(window->ui.qfInfo->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ui.pbPrintSummary->isVisibleTo(window.get()));
}

TEST_F(Navigation, TheSettingsPageHidesTheStepControls) {
    openTwoSteps();
    EXPECT_FALSE(window->ui.lbEyeMode->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ui.pbTeststeptReset->isVisibleTo(window.get()));
    // The page's own size is checked rather than the frame's, so a page squeezed or stretched by
    // its surroundings shows up here.
    EXPECT_EQ(window->settingsStep->widget()->size(), QSize(595, 450));
    window->ShowNextTest();
    EXPECT_TRUE(window->ui.lbEyeMode->isVisibleTo(window.get()));
}

// The picture buttons and counter after each change of page of a chart
// step: shown with the counter's text on a group of pictures, hidden on a
// single one, as the step's entry shows them.
struct PicturePagesCase {
    // Serves three times: as the step's Typ, as the tag of its panels and as the name of the test
    // case.
    const char* typ;
    // The visus (contrast) button that leads from the single picture to the
    // group, and the one back.
    QPushButton* Ui::ZentraLocalGuiClass::*towardGroup;
    // Pointers to members of the form, because the cases are listed before any window exists.
    // press() applies them to the window of the running test.
    QPushButton* Ui::ZentraLocalGuiClass::*back;
};

// GoogleTest finds this by the argument's type and uses it to print the case. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const PicturePagesCase& c, std::ostream* os) { *os << c.typ; }

// A chart step with a panel for each of the two eyes: first a single picture
// of visus 0.5 at 50 % contrast, then a group of two of visus 1 at 25 %.
// The right eye's chart starts on the single picture, the left eye's on the
// group.
QString stepWithAPictureGroup(const QString& typ) {
    // The visus fills both %2 places, the symbol's and the level's, so that a picture and its
    // level cannot disagree.
    const auto picture = [](const char* id, const char* visus, const char* contrast) {
        return QStringLiteral(
                   "<Bild Id=\"%1\"><Symbols><Symbol Pos=\"0|0\" Typ=\"Landoltring\" Var=\"\" Vis=\"%2\" "
                   "Deg=\"0\" Kon=\"%3\"/></Symbols><Levels><Level Vis=\"%2\"/></Levels></Bild>")
            .arg(QLatin1String(id), QLatin1String(visus), QLatin1String(contrast));
    };
    // Visus rises from 0.5 to 1 while contrast falls from 50 to 25. The same two groups therefore
    // serve both kinds of step: a visus step reaches the second group with PLUS, a contrast step
    // with MINUS.
    const QString groups =
        QStringLiteral(
            "<Bildgruppe Auswahlmenge=\"1\" Sortiert=\"1\">%1</Bildgruppe>"
            "<Bildgruppe Auswahlmenge=\"2\" Sortiert=\"1\">%2%3</Bildgruppe>")
            .arg(picture("Landolt_0_5_a.png-info", "0.5", "50"), picture("Landolt_1_a.png-info", "1", "25"),
                 picture("Landolt_1_b.png-info", "1", "25"));
    QString panels;
    // The start index counts groups from 0: "0" is the single picture, "1" the group of two.
    // Different starts make it visible when one eye's chart is shown with the other eye's page.
    for (const auto& [eye, start] : {std::pair{"r", "0"}, std::pair{"l", "1"}})
        panels += QStringLiteral("<%1 Augenmodus=\"%2\"><Bildgruppen Index=\"%3\">%4</Bildgruppen></%1>")
                      .arg(typ, QLatin1String(eye), QLatin1String(start), groups);
    return QStringLiteral(
               "<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"3\" Sehhilfe=\"0\" Mod=\"0\">"
               "<Quoten VLim=\"0.5\"><Quote Vis=\"0.5\" Quo=\"60\"/></Quoten>%2</Testschritt>")
        .arg(typ, panels);
}

class PicturePages : public Navigation, public ::testing::WithParamInterface<PicturePagesCase> {
protected:
    // The counter's text while the buttons and the counter are shown, empty
    // while all three are hidden.
    QString pictureControls() const {
        // The three are read separately, so that a state where only some of them show is not
        // mistaken for shown or hidden. Such a mix yields a text like "buttons 1 0, counter 1",
        // which equals no expected value and names the odd one out in the failure.
        const bool previous = window->ui.pbTest_PicPrev->isVisibleTo(window.get());
        const bool next = window->ui.pbTest_PicNext->isVisibleTo(window.get());
        const bool counter = window->ui.lbTest_PicCount->isVisibleTo(window.get());
        if (!previous && !next && !counter) return QString();
        if (previous && next && counter) return window->ui.lbTest_PicCount->text();
        return QStringLiteral("buttons %1 %2, counter %3").arg(previous).arg(next).arg(counter);
    }
    void press(QPushButton* Ui::ZentraLocalGuiClass::*button) { (window->ui.*button)->click(); }
};

TEST_P(PicturePages, TheButtonsFollowEveryChangeOfPage) {
    const PicturePagesCase& c = GetParam();
    // Three steps come of this: the settings page, the chart step at index 1 and the results page.
    openTemplate(sequence(stepWithAPictureGroup(QLatin1String(c.typ))));
    ASSERT_EQ(window->steps.size(), 3);
    window->ShowNextTest();
    ASSERT_EQ(window->currentIndex, 1);
    ASSERT_EQ(window->currentStep->currentEye, int(Eyes::Right));
    EXPECT_EQ(pictureControls(), QString());

    // The right eye's chart goes from its single picture to the group, which opens on its first
    // picture.
    press(c.towardGroup);
    EXPECT_EQ(pictureControls(), QStringLiteral("Bild 1 / 2"));
    window->ui.pbTest_PicNext->click();
    EXPECT_EQ(pictureControls(), QStringLiteral("Bild 2 / 2"));
    // Back to the single picture, but the group keeps its second picture as the chosen one. That
    // matters for the "Bild 2 / 2" further down.
    press(c.back);
    EXPECT_EQ(pictureControls(), QString());

    window->ui.pbTest_AM_M->click();  // the left eye, on its group
    EXPECT_EQ(pictureControls(), QStringLiteral("Bild 1 / 2"));
    // Each eye's chart keeps its own page: the right eye is still on the single picture it was
    // left on, whatever the left eye showed in between.
    window->ui.pbTest_AM_L->click();  // the right eye, back on its single picture
    EXPECT_EQ(pictureControls(), QString());
    // From the right eye, Next stays in the same step and only changes the eye, so the controls
    // must follow this way of switching as well as the eye buttons.
    window->ui.pBShowNext->click();  // on to the left eye
    ASSERT_EQ(window->currentStep->currentEye, int(Eyes::Left));
    EXPECT_EQ(pictureControls(), QStringLiteral("Bild 1 / 2"));
    window->ui.pBShowPreview->click();
    EXPECT_EQ(pictureControls(), QString());

    // Clearing the step puts its chart back on the page it started on.
    press(c.towardGroup);
    // "2 / 2" and not "1 / 2", since the group remembers the picture chosen before. Fatal, because
    // the check after the reset proves nothing unless the controls are showing now.
    ASSERT_EQ(pictureControls(), QStringLiteral("Bild 2 / 2"));
    window->ui.pbTeststeptReset->click();
    EXPECT_EQ(pictureControls(), QString());
}

// Contrast pages go by contrast: the group's lower one is a step down.
INSTANTIATE_TEST_SUITE_P(Steps, PicturePages,
                         ::testing::Values(PicturePagesCase{"SehschaerfeK", &Ui::ZentraLocalGuiClass::pbTest_VisusPLUS,
                                                            &Ui::ZentraLocalGuiClass::pbTest_VisusMINUS},
                                           PicturePagesCase{"Akkommodation", &Ui::ZentraLocalGuiClass::pbTest_VisusPLUS,
                                                            &Ui::ZentraLocalGuiClass::pbTest_VisusMINUS},
                                           PicturePagesCase{"KontrastK", &Ui::ZentraLocalGuiClass::pbTest_VisusMINUS,
                                                            &Ui::ZentraLocalGuiClass::pbTest_VisusPLUS},
                                           PicturePagesCase{"HyperopieK", &Ui::ZentraLocalGuiClass::pbTest_VisusPLUS,
                                                            &Ui::ZentraLocalGuiClass::pbTest_VisusMINUS}),
                         [](const auto& info) { return std::string(info.param.typ); });

// Answers the next modal dialog: "Ja" or "Nein".
void answerNextQuestion(bool yes, QString* text = nullptr) {
    // Must be called before the click that opens the dialog: the click does not return until the
    // dialog is closed. The zero timer waits for the event loop, which the dialog itself runs, and
    // then answers from inside it. What `text` points to has to live until then.
    QTimer::singleShot(0, [yes, text] {
        auto* dialog = qobject_cast<InfoWindow*>(QApplication::activeModalWidget());
        // Leaves only the lambda, before the null pointer is used; the test itself goes on.
        ASSERT_NE(dialog, nullptr);
        if (text) *text = dialog->ui.lbMiddleInfo->text();
        if (yes)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST_F(Navigation, ClearingAllAsksFirstThenResetsEveryStepAndStartsOver) {
    openTwoSteps();
    window->ShowNextTest();
    // The pointer is kept through both answers, so the checks see the very panel that held the
    // result: clearing resets it in place.
    TestGUI* panel = window->steps.at(1)->currentPanel;
    ASSERT_NE(panel, nullptr);
    // A result that differs from the cleared state, so that both "kept" and "reset" can be told
    // apart.
    panel->setResult(QStringLiteral("Visus 0.50"), TestGUI::Passed);
    window->setResultsStep();

    // The refusal comes first, while there is still a result to lose: the page and the result must
    // both be untouched.
    answerNextQuestion(false);
    window->ui.pbResetAllTests->click();
    EXPECT_EQ(window->currentIndex, 3);
    EXPECT_EQ(panel->resultState(), int(TestGUI::Passed));

    QString question;
    answerNextQuestion(true, &question);
    window->ui.pbResetAllTests->click();
    EXPECT_EQ(question, QStringLiteral("Sollen alle Untersuchungs-Ergebnisse zurückgesetzt werden?"));
    EXPECT_EQ(panel->resultState(), int(TestGUI::Incomplete));
    EXPECT_EQ(window->currentIndex, 0);
    EXPECT_EQ(window->currentStep, window->settingsStep);
    EXPECT_TRUE(window->link->online);
}

// The first page's "Sehhilfe" heading, where the window shows it.
QRect glassesHeadingPlace(ZentraLocal& window) {
    // Lets pending layout work finish; before that the label could still report an old place.
    QApplication::processEvents();
    // The label is looked up by its text and its corner mapped to the window, so a shift of the
    // page or of anything between it and the window counts too.
    for (QLabel* label : window.settingsStep->widget()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Sehhilfe"))
            return QRect(label->mapTo(&window, QPoint(0, 0)), label->size());
    // ASSERT and FAIL cannot be used in a function that returns a value, so the failure is
    // recorded and an empty rectangle handed back. Two empty ones would compare equal, but the
    // test has failed by then.
    ADD_FAILURE() << "no Sehhilfe heading on the first page";
    return QRect();
}

TEST_F(Navigation, ClearingAllLaysOutTheFirstPageAsAtTheStart) {
    openTwoSteps();
    // The window is really shown here, unlike in most tests of this file, because the comparison
    // needs places as laid out on screen.
    window->show();
    const QRect atStart = glassesHeadingPlace(*window);
    window->setResultsStep();
    answerNextQuestion(true);
    window->ui.pbResetAllTests->click();
    ASSERT_EQ(window->currentStep, window->settingsStep);
    EXPECT_EQ(glassesHeadingPlace(*window), atStart);
}

// clockText is static and gets the time as an argument, so fixed dates can be checked without a
// window. Hours, days and months are padded to two digits: 9:05 on 1 March gives "09:05
// 01.03.2024".
TEST(Clock, ShowsTimeThenDate) {
    EXPECT_EQ(ZentraLocal::clockText(QDateTime(QDate(2024, 3, 1), QTime(9, 5))), QStringLiteral("09:05  01.03.2024"));
    EXPECT_EQ(ZentraLocal::clockText(QDateTime(QDate(2026, 12, 31), QTime(23, 59))),
              QStringLiteral("23:59  31.12.2026"));
}

TEST_F(Navigation, TheClockShowsOnConstruction) {
    makeWindow();
    // The window shows the current time, so only the length can be checked: five characters of
    // time, two spaces and ten of date, 17 in all.
    EXPECT_EQ(window->ui.TopInfoRechts->text().size(), QStringLiteral("09:05  01.03.2024").size());
    EXPECT_NE(window->ui.TopInfoRechts->text(), QStringLiteral("03:37 04.03.2011"));
}

TEST_F(Navigation, TheMenuButtonRaisesMirelta_MainAndTheExamStays) {
    openTwoSteps();
    // Plays the other windows on the desktop: the list holds the titles that are open, and what
    // gets raised is recorded.
    RecordingSiblingWindow sibling({QStringLiteral("Mirelta_Main")});
    window->setSiblingWindow(&sibling);
    window->show();
    window->ShowNextTest();
    window->ui.pbMenue->click();
    EXPECT_EQ(sibling.raised(), QStringList{QStringLiteral("Mirelta_Main")});
    EXPECT_TRUE(window->isVisible());
    // The exam stays on the step it was on, so the user can return to it and carry on.
    EXPECT_EQ(window->currentIndex, 1);
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

TEST_F(Navigation, WithoutMirelta_MainTheMenuButtonSaysSoAndCloses) {
    openTwoSteps();
    // Only windows of other titles are open.
    RecordingSiblingWindow sibling({QStringLiteral("Mirelta_Main "), QStringLiteral("mirelta_main")});
    // One title has a space at its end and the other differs in letter case, so a match that trims
    // or ignores case would find a window here and fail the test.
    window->setSiblingWindow(&sibling);
    window->show();
    bool openWhenAsked = false;
    // Runs at the moment the notice is given and notes whether the window is still open. Only this
    // shows the order: first the message, then the closing.
    platform.notifier().onNotice = [&](const Notice&) { openWhenAsked = window->isVisible(); };
    window->ui.pbMenue->click();
    ASSERT_EQ(platform.notifier().notices().size(), 1);
    EXPECT_EQ(platform.notifier().notices().first().title, QString());
    EXPECT_EQ(platform.notifier().notices().first().text, QStringLiteral("Main nicht gefunden --> close !"));
    EXPECT_TRUE(openWhenAsked);
    EXPECT_FALSE(window->isVisible());
    // requests() lists the titles asked for, found or not: the button asks once, by the exact
    // title.
    EXPECT_EQ(sibling.requests(), QStringList{QStringLiteral("Mirelta_Main")});
}

TEST_F(Navigation, AnEmptySequenceTakesEveryButtonQuietly) {
    makeWindow();
    // The test writes no file of this name. openExam still returns true, but leaves no steps at
    // all, not even the settings and results pages.
    ASSERT_TRUE(window->openExam(platform.folder().filePath(QStringLiteral("none.vax"))));
    EXPECT_TRUE(window->steps.isEmpty());
    // With no steps there is no current step either, so each of these handlers has to cope with a
    // null currentStep and an index that points at nothing.
    for (QPushButton* button :
         {window->ui.pBShowNext, window->ui.pBShowPreview, window->ui.pbShowSettings, window->ui.pbShowResult,
          window->ui.pbTest_AM_L, window->ui.pbTest_AM_M, window->ui.pbTest_AM_R, window->ui.pbTeststeptReset,
          window->ui.pbTest_PicNext, window->ui.pbTest_PicPrev, window->ui.pbTest_VisusMINUS,
          window->ui.pbTest_VisusPLUS, window->ui.pbTest_DptMinus, window->ui.pbTest_DptPlus})
        button->click();
    window->updateResultWidget();
    EXPECT_EQ(window->currentStep, nullptr);
    EXPECT_EQ(window->currentIndex, 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Navigation, EscapeClosesTheWindow) {
    openTwoSteps();
    window->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the event can live on the stack and the
    // result can be checked at once.
    QApplication::sendEvent(window.get(), &escape);
    EXPECT_FALSE(window->isVisible());
}


// The first near step after the settings page runs at the near preset the
// template gives (on the page and on the display), or at its own distance
// where the template gives none: the page's "nothing selected" is no
// distance to carry over.
struct NearPresetCase {
    const char* name;
    const char* presets;  // children of the root before the step
    // In "SettingsOnly" and "ExamConfigOnly" this differs from the preset, so the shown value
    // tells which of the two was used.
    const char* stepDistance;
    const char* shown;
    // The command's argument: micrometres as four bytes in hex, lowest byte first. "827b0000" is
    // 0x00007b82, which is 31618 and belongs to 0.33; "9d470100" is 0x0001479d, which is 83869 and
    // belongs to 0.5.
    const char* move;
};

void PrintTo(const NearPresetCase& c, std::ostream* os) { *os << c.name; }

class NearPreset : public ShellFixture, public ::testing::WithParamInterface<NearPresetCase> {};

TEST_P(NearPreset, TheFirstNearStepRunsAtIt) {
    // The root is put together here and not by sequence(), so that the case alone decides which
    // settings come before the step, including none.
    const QString xml =
        QStringLiteral("<Sequenz>") + QString::fromUtf8(GetParam().presets) +
        acuityStep(QStringLiteral("r"), QStringLiteral("1"), QString::fromUtf8(GetParam().stepDistance)) +
        QStringLiteral("</Sequenz>");
    openTemplate(xml);
    ASSERT_EQ(window->steps.size(), 3);
    window->ShowNextTest();
    ASSERT_EQ(window->currentIndex, 1);
    DistanceWidget* distance = window->currentStep->control->distanceWidget;
    // Fatal, because the label's text is read through this pointer on the next line.
    ASSERT_TRUE(distance->valueLabel);
    EXPECT_EQ(distance->valueLabel->text(), QString::fromUtf8(GetParam().shown));
    // The step change dropped what was queued before: the queue is the
    // step's entry.
    const QStringList all = queuedCommands(*window->link);
    // The whole list is compared, so a second move, say first to the step's own distance and then
    // to the preset, fails as much as a wrong one.
    const QStringList moves = all.filter(QStringLiteral("MOVE_DISPLAY"));
    EXPECT_EQ(moves, QStringList{QStringLiteral("MOVE_DISPLAY ") + QString::fromUtf8(GetParam().move)})
        << all.join(QLatin1Char(' ')).toStdString();
}

// "SettingsOnly" has the step at 0.33 and a preset of 0.5, and 0.5 wins; "ExamConfigOnly" turns
// the values round and 0.33 wins. In "NoNearPreset" the only preset is for Bereich 3, not the
// step's 1, so the step keeps its own 0.5.
INSTANTIATE_TEST_SUITE_P(
    Templates, NearPreset,
    ::testing::Values(
        NearPresetCase{"SettingsAndExamConfig",
                       "<Einstellungen Sehhilfe=\"0\"><Einstellung Bereich=\"1\" Distanz=\"0.33\"/></Einstellungen>"
                       "<Testschritt Typ=\"ExamK\" Distanz=\"\" Bereich=\"0\"><ExamK NEAR=\"0.33\"/></Testschritt>",
                       "0.33", "0.33", "827b0000"},
        // 31618 and 83869 micrometres.
        NearPresetCase{"SettingsOnly",
                       "<Einstellungen Sehhilfe=\"0\"><Einstellung Bereich=\"1\" Distanz=\"0.5\"/></Einstellungen>",
                       "0.33", "0.5", "9d470100"},
        NearPresetCase{"ExamConfigOnly",
                       "<Testschritt Typ=\"ExamK\" Distanz=\"\" Bereich=\"0\"><ExamK NEAR=\"0.33\"/></Testschritt>",
                       "0.5", "0.33", "827b0000"},
        NearPresetCase{"NoNearPreset",
                       "<Einstellungen Sehhilfe=\"0\"><Einstellung Bereich=\"3\" Distanz=\"6\"/></Einstellungen>",
                       "0.5", "0.5", "9d470100"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
