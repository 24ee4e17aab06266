// The start-up splash, the small waiting dialog, KonfTools and the log
// window.
#include "RecordingTranslator.h"
#include "shell/forms/KonfTools.h"
#include "shell/forms/LoadGui.h"
#include "shell/forms/LoadGuiSmall.h"
#include "shell/forms/LogWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The rectangle is x, y, width and height within the widget's parent.
struct Place {
    const char* name;
    QRect rect;
};

// Shows the dialog and handles its events before measuring, because layouts and pending resizes
// only take effect then. A missing widget ends this helper at once, not the test that called it.
void expectPlaces(QWidget& dialog, std::initializer_list<Place> places) {
    dialog.show();
    QCoreApplication::processEvents();
    for (const Place& p : places) {
        QWidget* w = dialog.findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
}

TEST(LoadGui, Places) {
    LoadGui splash;
    EXPECT_EQ(splash.size(), QSize(800, 480));
    expectPlaces(
        splash, {{"lbInfo", {105, 304, 360, 41}}, {"pbStatusbar", {106, 346, 578, 26}}, {"label", {94, 92, 611, 155}}});
}

TEST(LoadGui, ShowsTheLoadingLineAndTheLogo) {
    // The third argument is a text that the splash does not take over: its label shows the loading
    // line all the same.
    LoadGui splash(nullptr, {}, QStringLiteral("ignored"));
    EXPECT_EQ(splash.ui.lbInfo->text(), QStringLiteral("Untersuchung wird geladen..."));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Load"));
    EXPECT_EQ(splash.windowModality(), Qt::ApplicationModal);
    // A palette keeps its colours per group, so white set for the active group alone would not be
    // enough here.
    EXPECT_EQ(splash.palette().color(QPalette::Disabled, QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(splash.ui.label->text().isEmpty());
    EXPECT_FALSE(splash.ui.label->hasScaledContents());
    EXPECT_EQ(splash.ui.label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    const QImage logo(QStringLiteral(":/ZentraLocal/Resources/guiImages/Corlane_logo.png"));
    ASSERT_FALSE(logo.isNull());
    // The label is 611 x 155 and does not scale its contents, so a larger logo would be cut off.
    EXPECT_LE(logo.width(), 611);
    EXPECT_LE(logo.height(), 155);
    // Both sides are brought to one format first, because QImage treats images of different
    // formats as unequal even if they look the same.
    EXPECT_EQ(splash.ui.label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              logo.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(splash.ui.lbInfo->font().pointSize(), 16);
    EXPECT_EQ(splash.ui.lbInfo->font().weight(), QFont::Normal);
}

TEST(LoadGui, TextsUseTheirContexts) {
    RecordingTranslator form(QStringLiteral("LoadGuiClass"));
    RecordingTranslator window(QStringLiteral("LoadGui"));
    QCoreApplication::installTranslator(&form);
    QCoreApplication::installTranslator(&window);
    LoadGui splash;
    // Taken out before the checks, so that `asked` holds only what building the splash looked up.
    QCoreApplication::removeTranslator(&window);
    QCoreApplication::removeTranslator(&form);
    // The form's own start line is looked up although it is never seen: the loading line has
    // replaced it by the time the constructor returns.
    EXPECT_EQ(form.asked, (QStringList{"Load", "Mirelta wird gestartet..."}));
    // The angle brackets mark what went through the translator. The dots stand outside them, so
    // they are added to the translated words and are not part of the text to translate.
    EXPECT_EQ(splash.ui.lbInfo->text(), QStringLiteral("<Untersuchung wird geladen>..."));
}

// progressBar() hands out the form's own bar, not a copy of its value, so steps set from outside
// show up on the splash. QProgressBar ignores a value outside its range, so the loop also proves
// that the range reaches 100.
TEST(LoadGui, ProgressBarIsTheMainWindowsToDrive) {
    LoadGui splash;
    QProgressBar* bar = splash.progressBar();
    ASSERT_EQ(bar, splash.ui.pbStatusbar);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(bar->isTextVisible());
    for (int value : {2, 4, 15, 20, 50, 80, 100}) {
        bar->setValue(value);
        EXPECT_EQ(bar->value(), value);
    }
}

TEST(LoadGuiSmall, FormAsGiven) {
    LoadGuiSmall wait(nullptr, {}, QStringLiteral("not shown"));
    EXPECT_EQ(wait.size(), QSize(550, 300));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("load"));
    EXPECT_EQ(wait.windowModality(), Qt::ApplicationModal);
    // Compared as plain text, so the line breaks within the sheet count too.
    EXPECT_EQ(wait.styleSheet(), QStringLiteral("QPushButton { \nbackground-color: transparent;\n}"));
    EXPECT_EQ(wait.ui.label_7->text(), QStringLiteral("Zusammenfassung wird aktualisiert"));
    EXPECT_EQ(wait.ui.label_8->text(), QStringLiteral("bitte warten..."));
    EXPECT_EQ(wait.ui.label_8->maximumSize(), QSize(800, 555));
    for (QLabel* label : {wait.ui.label_7, wait.ui.label_8}) {
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().pointSize(), 11);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    ASSERT_EQ(wait.progressBar(), wait.ui.pBSmall);
    // This bar starts at 24, unlike the one on the splash, which starts at 0.
    EXPECT_EQ(wait.progressBar()->value(), 24);
    EXPECT_FALSE(wait.progressBar()->isTextVisible());
    expectPlaces(wait,
                 {{"label_7", {119, 113, 356, 38}}, {"label_8", {205, 91, 174, 26}}, {"pBSmall", {173, 152, 245, 17}}});
}

// Building the object is enough to ask for the twelve names. Comparing whole lists fixes their
// order and also fails if a name is asked for twice.
TEST(KonfTools, CarriesTheStandardsNamesIntoItsContext) {
    RecordingTranslator translator(QStringLiteral("KonfTools"));
    QCoreApplication::installTranslator(&translator);
    KonfTools tools;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(translator.asked, (QStringList{"G37 Landoltringe", "G37 Buchstaben", "G37 Zahlen", "G25 Landoltringe",
                                             "G25 Buchstaben", "G25 Zahlen", "FeV Gruppe 1", "FeV Gruppe 2",
                                             "Kontrast- und Blendung", "EM 1", "EN 473", "Piloten Klasse 2"}));
    // Construction alone must not start the thread.
    EXPECT_FALSE(tools.isRunning());
}

// Only the lower bound is checked, since the system may wake the thread later than asked; 0 is
// included as the smallest possible wait.
TEST(KonfTools, SleepBlocksAtLeastTheGivenTime) {
    for (unsigned long ms : {0ul, 1ul, 30ul}) {
        QElapsedTimer timer;
        timer.start();
        KonfTools::msleep(ms);
        EXPECT_GE(timer.elapsed(), qint64(ms)) << ms;
    }
}

TEST(LogWindow, AppendsLinesAndFollowsTheLast) {
    LogWindow log;
    log.resize(300, 120);
    log.show();
    QString expected;
    for (int i = 0; i < 60; ++i) {
        const QString entry = QStringLiteral("ZentraCom::run() - line %1").arg(i);
        log.slotAddLogEntry(entry);
        expected += entry + QLatin1Char('\n');
        // Entry 31 arrives with the cursor at the start of the text. It must still be added at the
        // end, and the view must follow it down.
        if (i == 30) log.view()->moveCursor(QTextCursor::Start);  // the reader looked at the top
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(log.text(), expected);
    QScrollBar* bar = log.view()->verticalScrollBar();
    // Guards the next check: if the 60 lines fitted into the window, value and maximum would both
    // be 0 and would agree without any scrolling.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(log.view()->isReadOnly());

    log.clearText();
    EXPECT_TRUE(log.text().isEmpty());
    // An empty entry still adds its line break, as each entry does.
    log.slotAddLogEntry(QString());
    EXPECT_EQ(log.text(), QStringLiteral("\n"));
}

struct Picture {
    const char* path;
    int width, height;
};

TEST(ShellPictures, AtTheirSizesWithTransparency) {
    // clang-format off
    const Picture pictures[] = {
        {"TestGui/deleteIcon.png", 254, 267},
        {"Icon_RightBig.png", 170, 396},
        {"Icon_LeftBig.png", 170, 396},
        {"resetIcon.png", 355, 332},
        {"print.png", 174, 176},
        {"menue/L_Settings.png", 225, 190},
        {"menue/L_Result.png", 225, 190},
        {"Corlane_logo.png", 560, 140},
    };
    // clang-format on
    for (const Picture& p : pictures) {
        const QImage image(QStringLiteral(":/ZentraLocal/Resources/guiImages/") + QLatin1String(p.path));
        ASSERT_FALSE(image.isNull()) << p.path;
        EXPECT_EQ(image.size(), QSize(p.width, p.height)) << p.path;
        // This looks at the image format only; whether pixels are in fact transparent is checked
        // in the next test.
        EXPECT_TRUE(image.hasAlphaChannel()) << p.path;
    }
}

TEST(ShellPictures, BigTrianglesPointTheWayTheirButtonsGo) {
    // "Right" and "Left" name the side the triangle's base is on: the
    // previous-step button shows Icon_RightBig, pointing left.
    const QImage previous(QStringLiteral(":/ZentraLocal/Resources/guiImages/Icon_RightBig.png"));
    const QImage next(QStringLiteral(":/ZentraLocal/Resources/guiImages/Icon_LeftBig.png"));
    // Row 198 is half of the height of 396. Near the left edge, at x = 30, the picture is solid at
    // that height but empty at row 40, so the shape narrows to a tip on the left. The other
    // picture is probed the same way at x = 140, near its right edge.
    EXPECT_GT(previous.pixelColor(30, 198).alpha(), 200);
    EXPECT_EQ(previous.pixelColor(140, 198).alpha(), 255);
    EXPECT_EQ(previous.pixelColor(30, 40).alpha(), 0);
    EXPECT_GT(next.pixelColor(140, 198).alpha(), 200);
    EXPECT_EQ(next.pixelColor(140, 40).alpha(), 0);
}

}  // namespace
