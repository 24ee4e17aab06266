// The main window's form: places, cells, stacking order, the 17 button
// connections, icons, texts and their translation context, and the look of
// its style sheets, built on a stand-in window that records its slots.
#include "MainFormWindow.h"
#include "RecordingTranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A macro rather than a constant, so that the compiler can join it with the file name that follows
// as neighbouring literals, also inside QStringLiteral.
#define GUI ":/ZentraLocal/Resources/guiImages/"

// Global because a Qt message handler is a plain function that cannot carry state of its own;
// SetUp() empties it before each test.
QStringList messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; }

class MainForm : public ::testing::Test {
protected:
    // Only the building of the window runs under the recording handler, so `messages` holds what
    // was reported at that time. Anything later goes to the previous handler again.
    void SetUp() override {
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        window = std::make_unique<MainFormWindow>();
        qInstallMessageHandler(previous);
    }

    // Finds any descendant by its object name, layouts as well as widgets, but not the window
    // itself. A missing one is recorded as a failure and null is returned, so a caller that goes
    // on to use the pointer needs a fatal check of its own.
    template <class T = QWidget>
    T* get(const char* name) const {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The window painted as it is shown, for reading the look of a widget.
    QImage shown() {
        window->show();
        QCoreApplication::processEvents();
        return window->grab().toImage();
    }
    // x and y count from the widget's own top left corner; mapTo() turns them into window
    // coordinates. This needs a grab with one image pixel per window unit, that is a device pixel
    // ratio of 1.
    QColor pixel(const QImage& image, const QWidget* w, int x, int y) const {
        return image.pixelColor(w->mapTo(window.get(), QPoint(x, y)));
    }

    std::unique_ptr<MainFormWindow> window;
};

TEST_F(MainForm, SetsUpWithoutWarnings) {
    // A misspelt slot or a broken property shows up as a warning of uic's code.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->objectName(), QStringLiteral("ZentraLocalGuiClass"));
    EXPECT_EQ(window->size(), QSize(800, 480));
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(window->isSizeGripEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(window->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(window->font().pointSize(), 11);
}

// The generated setupUi() sets an object name only where there is none yet. A plain QDialog lacks
// the form's slots, so each failed connection gives a warning, which the handler keeps out of the
// test's output.
TEST_F(MainForm, KeepsAnObjectNameGivenBefore) {
    QDialog named;
    named.setObjectName(QStringLiteral("Mirelta_Exam"));
    Ui::ZentraLocalGuiClass ui;
    QtMessageHandler previous = qInstallMessageHandler(recordMessage);  // its slots are missing here
    ui.setupUi(&named);
    qInstallMessageHandler(previous);
    EXPECT_EQ(named.objectName(), QStringLiteral("Mirelta_Exam"));
}

// `rect` is relative to `parent`, not to the window: Lineframe at (2, 1) lies in the corner of
// qfVisusMiddle, which itself starts at (0, 83).
struct Place {
    const char* name;
    const char* parent;
    QRect rect;
};

TEST_F(MainForm, PlacesHoldAfterShowing) {
    // Some places reach past the window of 800 x 480 on purpose of the form's numbers:
    // lbTopBackLabel starts at -1 and is 804 wide, so it covers the columns 0 to 799 with some
    // left over at both ends.
    const Place places[] = {
        {"lbTopBackLabel", "ZentraLocalGuiClass", {-1, 0, 804, 22}},
        {"TopInfoLinks", "ZentraLocalGuiClass", {5, 1, 93, 20}},
        {"TopInfoMitte", "ZentraLocalGuiClass", {86, 1, 546, 18}},
        {"TopInfoRechts", "ZentraLocalGuiClass", {606, 2, 166, 16}},
        {"lb_LED", "ZentraLocalGuiClass", {779, 2, 18, 18}},
        {"frame", "ZentraLocalGuiClass", {561, 21, 244, 44}},
        {"qfInfo", "ZentraLocalGuiClass", {561, 63, 241, 267}},
        {"qfButNextPrevTest", "ZentraLocalGuiClass", {561, 326, 242, 156}},
        {"qfTestframe", "ZentraLocalGuiClass", {17, 44, 545, 354}},
        {"lbTest_PicCount", "ZentraLocalGuiClass", {189, 401, 184, 24}},
        {"qfEyeButtons", "ZentraLocalGuiClass", {-1, 421, 566, 62}},
        {"qfVisusMinus", "ZentraLocalGuiClass", {-3, 19, 69, 66}},
        {"qfVisusMiddle", "ZentraLocalGuiClass", {0, 83, 11, 278}},
        {"Lineframe", "qfVisusMiddle", {2, 1, 19, 277}},
        {"qfVisusPlus", "ZentraLocalGuiClass", {-3, 359, 68, 64}},
        {"qfDptMinus", "ZentraLocalGuiClass", {465, 19, 99, 55}},
        {"qfDptPlus", "ZentraLocalGuiClass", {465, 368, 99, 55}},
        {"qfDptMiddle", "ZentraLocalGuiClass", {545, 72, 18, 298}},
        {"Lineframe_2", "qfDptMiddle", {-7, 1, 19, 298}},
    };
    // Measured after showing, because that is when layouts are applied and could move or resize
    // something.
    window->show();
    QCoreApplication::processEvents();
    for (const Place& p : places) {
        QWidget* w = get(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(p.parent)) << p.name;
    }
}

// Position and span in the order of getItemPosition(): lbTest_TopInfo with 0, 1, 2, 5 covers the
// rows 0 and 1 and the columns 1 to 5.
struct Cell {
    const char* name;
    const char* layout;
    int row, column, rowSpan, columnSpan;
};

TEST_F(MainForm, GridCells) {
    const Cell cells[] = {
        {"lbTest_TopInfo", "gridLayout_2", 0, 1, 2, 5},
        {"label", "gridLayout_2", 2, 1, 1, 2},
        {"lbTestDistanceArea", "gridLayout_2", 2, 3, 1, 3},
        {"label_7", "gridLayout_2", 3, 1, 1, 2},
        {"lbEyeMode", "gridLayout_2", 3, 3, 1, 3},
        {"label_3", "gridLayout_2", 4, 1, 1, 2},
        {"qfGlassBox", "gridLayout_2", 4, 3, 1, 3},
        {"label_2", "gridLayout_2", 5, 1, 1, 2},
        {"qfDistanceBox", "gridLayout_2", 5, 3, 1, 3},
        {"qfDistanceSlider", "gridLayout_2", 6, 1, 1, 5},
        {"qfResult", "gridLayout_2", 8, 0, 1, 6},
        {"label_5", "gridLayout_3", 0, 0, 2, 1},
        {"frame_3", "gridLayout_3", 0, 1, 3, 1},
        {"pbTeststeptReset", "gridLayout_3", 2, 0, 1, 1},
        {"pbTest_PicPrev", "gridLayout", 1, 0, 1, 1},
        {"pbTest_PicNext", "gridLayout", 1, 4, 1, 1},
        // The eye buttons are named by their column, not by their eye.
        {"pbTest_AM_L", "eyeButton_layout", 0, 0, 1, 1},
        {"pbTest_AM_M", "eyeButton_layout", 0, 1, 1, 1},
        {"pbTest_AM_R", "eyeButton_layout", 0, 2, 1, 1},
        {"pbPrintSummary", "eyeButton_layout", 0, 3, 1, 1},
        {"qlPrintGarb", "eyeButton_layout", 0, 4, 1, 1},
        {"pbResetAllTests", "eyeButton_layout", 0, 5, 1, 1},
    };
    for (const Cell& c : cells) {
        auto* layout = get<QGridLayout>(c.layout);
        ASSERT_NE(layout, nullptr);
        const int index = layout->indexOf(get(c.name));
        // indexOf() gives -1 for a widget that is not in this layout. getItemPosition() would then
        // leave the four zeros untouched, and they would be compared as if they were a real
        // position.
        ASSERT_GE(index, 0) << c.name << " not in " << c.layout;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(rowSpan, c.rowSpan) << c.name;
        EXPECT_EQ(columnSpan, c.columnSpan) << c.name;
    }
    // The eye row sits in the bottom bar between the picture buttons.
    auto* bar = get<QGridLayout>("gridLayout");
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // A nested layout is an item of the outer one, so it is looked up in the same way as a widget.
    bar->getItemPosition(bar->indexOf(get<QGridLayout>("eyeButton_layout")), &row, &column, &rowSpan, &columnSpan);
    // Packed into a QRect to compare all four numbers at once: column 1, row 1, one cell wide and
    // high. The picture buttons are in the columns 0 and 4 of the same row.
    EXPECT_EQ(QRect(column, row, columnSpan, rowSpan), QRect(1, 1, 1, 1));
    // Only the spacer shares column 0 with the result frame.
    auto* info = get<QGridLayout>("gridLayout_2");
    EXPECT_EQ(info->itemAtPosition(3, 0)->spacerItem()->sizeHint(), QSize(0, 20));
    // Row 7 has nothing in column 1, between the distance slider in row 6 and the result frame in
    // row 8.
    EXPECT_EQ(info->itemAtPosition(7, 1), nullptr);
}

// Each list is the whole content of a box from first to last. An empty list means that nothing may
// be in the box while the form is new.
TEST_F(MainForm, BoxOrder) {
    const std::pair<const char*, QStringList> boxes[] = {
        {"horizontalLayout_4", {"pbShowSettings", "line_2", "pbShowResult", "line_3", "pbMenue"}},
        {"horizontalLayout_3", {"pBShowPreview", "line", "pBShowNext"}},
        {"horizontalLayout", {"pbTest_VisusMINUS"}},
        {"verticalLayout", {"pbTest_VisusPLUS"}},
        {"horizontalLayout_2", {"pbTest_DptMinus"}},
        {"verticalLayout_2", {"pbTest_DptPlus"}},
        {"hLTestLayout", {}},
        {"hlDistanceLA", {}},
        {"qhlGlasseLayout", {}},
        {"qhlDistanceLayout", {}},
        {"qlResultInfo", {}},
    };
    for (const auto& [name, expected] : boxes) {
        // Asked for as a plain QLayout, so the same loop serves horizontal and vertical boxes.
        auto* layout = get<QLayout>(name);
        ASSERT_NE(layout, nullptr);
        QStringList names;
        for (int i = 0; i < layout->count(); ++i) names << layout->itemAt(i)->widget()->objectName();
        EXPECT_EQ(names, expected) << name;
        EXPECT_EQ(layout->spacing(), 0) << name;
    }
}

TEST_F(MainForm, StackingOrderFromBottomToTop) {
    const QStringList expected = {
        "lbTest_PicCount", "qfTestframe",   "qfDptPlus",     "qfDptMinus",   "frame",  "qfVisusPlus",
        "qfVisusMinus",    "qfVisusMiddle", "qfDptMiddle",   "qfEyeButtons", "qfInfo", "qfButNextPrevTest",
        "lbTopBackLabel",  "TopInfoLinks",  "TopInfoRechts", "TopInfoMitte", "lb_LED"};
    QStringList order;
    // A widget's children are kept in stacking order with the topmost last, and raise() and
    // lower() move them within that list. Comparing the list therefore checks what covers what.
    // Children that are not widgets are passed over.
    for (QObject* child : window->children())
        if (child->isWidgetType()) order << child->objectName();
    EXPECT_EQ(order, expected);
}

TEST_F(MainForm, ControlFramesStayAboveAStepWidget) {
    // A step widget fills the test area; the visus and dioptre controls
    // overlap its corners and must stay on top.
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("step"));
    // A plain QWidget does not paint its palette's window colour unless told to, and then the area
    // would not turn red.
    step->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    step->setPalette(red);
    // Adding the step makes it a child of the widget that carries the layout, so it is deleted
    // along with the window and needs no delete here.
    get<QLayout>("hLTestLayout")->addWidget(step);
    const QImage image = shown();
    // Shows first that the step really is painted in the test area. Otherwise the checks for "not
    // red" below would pass even if the step never appeared.
    EXPECT_EQ(pixel(image, get("qfTestframe"), 200, 150), QColor(Qt::red));
    for (const char* control : {"pbTest_VisusMINUS", "pbTest_VisusPLUS", "pbTest_DptMinus", "pbTest_DptPlus"}) {
        QWidget* w = get(control);
        const QPoint centre = w->mapTo(window.get(), w->rect().center());
        // The overlap is real: qfVisusMinus reaches to x = 65 and y = 84, while the test frame
        // begins at (17, 44). A control whose centre lay outside the frame would prove nothing, so
        // the test stops there.
        ASSERT_TRUE(get("qfTestframe")->geometry().contains(centre)) << control;
        EXPECT_NE(image.pixelColor(centre), QColor(Qt::red)) << control;
    }
}

// `slot` is the signature as text, in the form in which MainFormWindow notes its calls.
struct Connection {
    const char* button;
    const char* slot;
};

TEST_F(MainForm, EachButtonCallsItsSlotOnce) {
    const Connection connections[] = {
        {"pBShowPreview", "ShowPreviewTest()"},
        {"pBShowNext", "ShowNextTest()"},
        {"pbTest_VisusMINUS", "setTestVisusMinus()"},
        {"pbTest_VisusPLUS", "setTestVisusPlus()"},
        {"pbTest_PicPrev", "setPrevTestPic()"},
        {"pbTest_PicNext", "setNextTestPic()"},
        // "Rechts" sits in the left column and reaches the left-column slot.
        {"pbTest_AM_L", "setEyeModeLeftBt()"},
        {"pbTest_AM_M", "setEyeModeMiddleBt()"},
        {"pbTest_AM_R", "setEyeModeRightBt()"},
        {"pbMenue", "hideTestGUI()"},
        {"pbShowSettings", "setSettingStep()"},
        {"pbShowResult", "setResultsStep()"},
        {"pbTeststeptReset", "slotClearCurrentStep()"},
        {"pbResetAllTests", "slotClearAllSteps()"},
        {"pbPrintSummary", "printExamResult()"},
        {"pbTest_DptMinus", "slotDptMinus()"},
        {"pbTest_DptPlus", "slotDptPlus()"},
    };
    // Ties the table to the form: a push button added to the form without a row here makes the
    // count differ from 17.
    EXPECT_EQ(window->findChildren<QPushButton*>().size(), int(std::size(connections)));
    for (const Connection& c : connections) {
        window->calls.clear();
        auto* button = get<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        // `calls` is emptied before each click, so a list of exactly one entry rules out a wrong
        // slot, a missing connection and one that was made twice.
        EXPECT_EQ(window->calls, QStringList{QLatin1String(c.slot)}) << c.button;
        EXPECT_TRUE(button->isFlat()) << c.button;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << c.button;
    }
    EXPECT_EQ(get<QPushButton>("pbTest_AM_L")->text(), QStringLiteral("Rechts"));
}

// `iconSize` is the size the button asks for, `natural` the picture's own size in the resources.
// Rows without a picture leave `natural` empty, as it is not looked at.
struct IconCase {
    const char* button;
    const char* picture;  // nullptr: no icon
    QSize iconSize;
    QSize natural;
};

TEST_F(MainForm, IconsAreTheNamedPicturesAtTheirSizes) {
    const IconCase icons[] = {
        {"pbShowSettings", GUI "menue/L_Settings.png", {68, 65}, {225, 190}},
        {"pbShowResult", GUI "menue/L_Result.png", {60, 60}, {225, 190}},
        {"pbTeststeptReset", GUI "TestGui/deleteIcon.png", {30, 30}, {254, 267}},
        {"pBShowPreview", GUI "Icon_RightBig.png", {100, 140}, {170, 396}},
        {"pBShowNext", GUI "Icon_LeftBig.png", {100, 140}, {170, 396}},
        {"pbTest_PicNext", GUI "Icon_Right.png", {32, 32}, {108, 67}},
        {"pbTest_PicPrev", GUI "Icon_Left.png", {32, 32}, {108, 67}},
        {"pbResetAllTests", GUI "resetIcon.png", {60, 55}, {355, 332}},
        {"pbPrintSummary", GUI "print.png", {60, 55}, {174, 176}},
        {"pbTest_VisusMINUS", GUI "TestGui/Icon_VMinus.png", {35, 35}, {178, 176}},
        {"pbTest_VisusPLUS", GUI "TestGui/Icon_VPlus.png", {35, 35}, {178, 176}},
        {"pbTest_AM_L", nullptr, {25, 25}, {}},
        {"pbTest_AM_M", nullptr, {25, 25}, {}},
        {"pbTest_AM_R", nullptr, {25, 25}, {}},
        {"pbTest_DptMinus", nullptr, {35, 35}, {}},
        {"pbTest_DptPlus", nullptr, {35, 35}, {}},
    };
    for (const IconCase& c : icons) {
        auto* button = get<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->iconSize(), c.iconSize) << c.button;
        // A button without a picture still has an icon size, which was checked above; the rest
        // needs a picture.
        if (!c.picture) {
            EXPECT_TRUE(button->icon().isNull()) << c.button;
            continue;
        }
        const QImage picture(QString::fromLatin1(c.picture));
        ASSERT_FALSE(picture.isNull()) << c.picture;
        EXPECT_EQ(picture.size(), c.natural) << c.picture;
        // One available size means that the icon holds a single picture. Asking for the pixmap at
        // just that size avoids scaling, so the pixels can be compared directly with the file.
        EXPECT_EQ(button->icon().availableSizes(), QList<QSize>{c.natural}) << c.button;
        EXPECT_EQ(button->icon().pixmap(c.natural).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << c.button;
    }
}

// A text set on a QLabel normally replaces its picture. The empty text given to this label must
// leave the lamp in place, which is checked both on the pixmap and on the painted window.
TEST_F(MainForm, StatusLampKeepsItsPictureAfterTheEmptyText) {
    auto* led = get<QLabel>("lb_LED");
    EXPECT_TRUE(led->text().isEmpty());
    EXPECT_TRUE(led->hasScaledContents());
    EXPECT_EQ(led->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(QStringLiteral(GUI "TestGui/led_on.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QImage image = shown();
    // The green lamp shows, scaled down into the 18 x 18 label.
    const QColor centre = pixel(image, led, 9, 9);
    // A grey or white background has about as much red as green, so a lead of more than 40 means
    // that the lamp itself was painted.
    EXPECT_GT(centre.green(), centre.red() + 40);
}

TEST_F(MainForm, FreshFormIsVisibleEnabledAndEmpty) {
    window->show();
    QCoreApplication::processEvents();
    // Goes through all descendants at any depth. isVisible() is true only if the parents are shown
    // too, so no part of a new form may start out hidden or disabled.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    for (const char* name : {"lbEyeMode", "lbTestDistanceArea", "lbTopBackLabel"})
        EXPECT_TRUE(get<QLabel>(name)->text().isEmpty()) << name;
    EXPECT_TRUE(get("frame_3")->styleSheet().isEmpty());
}

struct FontCase {
    const char* name;
    int points;
    bool bold;
};

// Family, size and weight are checked on a sample of the widgets, at least one for each of the
// sizes 11 and 16.
TEST_F(MainForm, Fonts) {
    // clang-format off
    const FontCase fonts[] = {
        {"TopInfoLinks", 11, false},
        {"TopInfoMitte", 11, true},
        {"TopInfoRechts", 11, true},
        {"label_7", 11, false},
        {"label_5", 11, true},
        {"lbTest_TopInfo", 11, true},
        {"lbTest_PicCount", 11, true},
        {"pbMenue", 16, true},
        {"pbTest_AM_L", 16, true},
        {"pbTest_AM_M", 16, true},
        {"pbTest_AM_R", 16, true},
        {"pbResetAllTests", 11, true},
        {"pbPrintSummary", 11, true},
        {"pbTest_PicNext", 11, false},
        {"pbTest_VisusPLUS", 16, true},
        {"pbTest_DptMinus", 16, true},
        {"pbTeststeptReset", 11, false},
    };
    // clang-format on
    for (const FontCase& f : fonts) {
        // font() gives the resolved font, including what a widget takes over from its parents. A
        // row with Arial 11 can therefore hold without the widget having a font of its own, as the
        // window is set to the same.
        const QFont font = get(f.name)->font();
        EXPECT_EQ(font.family(), QStringLiteral("Arial")) << f.name;
        EXPECT_EQ(font.pointSize(), f.points) << f.name;
        EXPECT_EQ(font.weight(), f.bold ? QFont::Bold : QFont::Normal) << f.name;
    }
    EXPECT_TRUE(get("pbTest_AM_L")->font().kerning());
}

// `text` is the untranslated text including its spaces: " Menü  " has one in front and two behind,
// and they count in the comparison.
struct TextCase {
    const char* name;
    const char* text;
};

TEST_F(MainForm, TextsAndStyleSheetsComeFromTheFormsContext) {
    RecordingTranslator translator(QStringLiteral("ZentraLocalGuiClass"));
    QCoreApplication::installTranslator(&translator);
    // The fixture's window was built before the translator was installed, so a second one is built
    // here for the lookups to be recorded.
    MainFormWindow translated;
    QCoreApplication::removeTranslator(&translator);

    const TextCase texts[] = {
        {"TopInfoLinks", "Proband:"},
        {"TopInfoMitte", "Untersuchung:"},
        {"TopInfoRechts", "03:37 04.03.2011"},
        {"label_7", "Augenmodus:"},
        {"label_2", "Entfernung:"},
        {"label", "Bereich:"},
        {"label_3", "Sehhilfe"},
        {"label_5", "Ergebnis:"},
        {"lbTest_TopInfo", "Sehschärfe"},
        {"lbTest_PicCount", "Bild 12 / 17"},
        {"pbMenue", " Menü  "},
        {"pbTest_AM_L", "Rechts"},
        {"pbTest_AM_M", "Links"},
        {"pbTest_AM_R", "Binokular"},
        {"pbResetAllTests", "   nochmal"},
        {"pbPrintSummary", "   drucken..."},
    };
    for (const TextCase& t : texts) {
        QWidget* w = translated.findChild<QWidget*>(QLatin1String(t.name));
        ASSERT_NE(w, nullptr) << t.name;
        // Read as a property, because labels and buttons both have a `text` but no common class
        // that declares it.
        const QString shown = w->property("text").toString();
        // The brackets are added by the translator for its context. A text looked up under another
        // context, or not looked up at all, would come back without them.
        EXPECT_EQ(shown, QStringLiteral("<") + QString::fromUtf8(t.text) + QStringLiteral(">")) << t.name;
    }
    EXPECT_EQ(translated.windowTitle(), QStringLiteral("<Dialog>"));
    // The sheets go through the same lookup (the selector stays readable).
    EXPECT_TRUE(translated.findChild<QWidget*>(QStringLiteral("qfInfo"))
                    ->styleSheet()
                    .startsWith(QStringLiteral("<QWidget#qfInfo")));
    int sheets = 0;
    // Style sheets are told from other texts by their opening brace. Each lookup counts, so a
    // sheet used on several widgets is counted once for each of them.
    for (const QString& asked : translator.asked)
        if (asked.contains(QLatin1Char('{'))) ++sheets;
    EXPECT_EQ(sheets, 22);  // S1 to S16 on their 22 widgets
}

// There is no column for the inactive group: the test expects it to match the active one, so that
// the form looks the same without the focus.
struct PaletteCase {
    const char* name;
    QPalette::ColorRole role;
    QColor active;
    QColor disabled;
};

TEST_F(MainForm, Palettes) {
    const PaletteCase palettes[] = {
        {"ZentraLocalGuiClass", QPalette::Window, QColor(255, 255, 255), QColor(255, 255, 255)},
        {"lbTopBackLabel", QPalette::Base, QColor(255, 255, 255), QColor(234, 234, 234)},
        {"lbTest_TopInfo", QPalette::WindowText, QColor(0, 0, 0), QColor(118, 116, 108)},
        {"lbTest_TopInfo", QPalette::Window, QColor(200, 200, 200), QColor(200, 200, 200)},
        {"qfEyeButtons", QPalette::Window, QColor(234, 234, 234), QColor(234, 234, 234)},
        {"qfVisusPlus", QPalette::Window, QColor(218, 219, 223), QColor(218, 219, 223)},
        {"qfDptPlus", QPalette::Base, QColor(255, 255, 255), QColor(218, 219, 223)},
        {"qfVisusMinus", QPalette::Window, QColor(240, 241, 244), QColor(240, 241, 244)},
        {"qfDptMinus", QPalette::Window, QColor(240, 241, 244), QColor(240, 241, 244)},
        {"frame", QPalette::Window, QColor(243, 243, 243), QColor(243, 243, 243)},
    };
    for (const PaletteCase& p : palettes) {
        // findChild() searches below the window and never returns the window itself, so that row
        // is handled apart. QLatin1String makes this a comparison of the texts rather than of two
        // pointers.
        QWidget* w = p.name == QLatin1String("ZentraLocalGuiClass") ? window.get() : get(p.name);
        EXPECT_EQ(w->palette().color(QPalette::Active, p.role), p.active) << p.name;
        EXPECT_EQ(w->palette().color(QPalette::Inactive, p.role), p.active) << p.name;
        EXPECT_EQ(w->palette().color(QPalette::Disabled, p.role), p.disabled) << p.name;
    }
    // Gradients run from the top to the bottom of the widget.
    for (const char* name : {"lbTopBackLabel", "qfInfo", "lbTest_PicCount", "qfVisusMiddle", "qfDptMiddle"}) {
        // Null when the brush is a plain colour, so the assertion also proves that a gradient is
        // in use.
        const QGradient* g = get(name)->palette().brush(QPalette::Window).gradient();
        ASSERT_NE(g, nullptr) << name;
        // In this mode the coordinates run from 0 to 1 across whatever is painted, so (0, 0) to
        // (0, 1) means top to bottom at any widget size.
        EXPECT_EQ(g->coordinateMode(), QGradient::ObjectBoundingMode) << name;
        const auto* linear = static_cast<const QLinearGradient*>(g);
        EXPECT_EQ(linear->start(), QPointF(0, 0)) << name;
        EXPECT_EQ(linear->finalStop(), QPointF(0, 1)) << name;
    }
    // For these buttons only the presence of a gradient in the button colour is checked, not its
    // direction.
    for (const char* name : {"pBShowPreview", "pBShowNext", "pbShowSettings", "pbShowResult", "pbMenue"})
        EXPECT_NE(get(name)->palette().brush(QPalette::Button).gradient(), nullptr) << name;
}

// HSL lightness from 0 to 255. On this scale the test below takes more than 40 as a clear
// difference and less than 12 as even.
int lightness(const QColor& c) { return c.lightness(); }

TEST_F(MainForm, PressedEyeButtonTurnsItsGradientSideways) {
    auto* eye = get<QPushButton>("pbTest_AM_L");
    QImage image = shown();
    // The samples at y = 4 and y = h - 5 both lie four pixels in from their edge, which keeps them
    // clear of the border.
    const int w = eye->width(), h = eye->height();
    // Released: light at the top, darker at the bottom, even across.
    EXPECT_GT(lightness(pixel(image, eye, w / 2, 4)) - lightness(pixel(image, eye, w / 2, h - 5)), 40);
    EXPECT_LT(std::abs(lightness(pixel(image, eye, 5, 4)) - lightness(pixel(image, eye, w / 2, 4))), 12);

    // setDown() changes only the look: no click follows, so the button's slot is not called.
    eye->setDown(true);
    image = window->grab().toImage();
    // Pressed: dark at the sides, light in the middle, even from top to bottom,
    // inside a 2-pixel border.
    EXPECT_GT(lightness(pixel(image, eye, w / 2, 4)) - lightness(pixel(image, eye, 3, 4)), 40);
    EXPECT_LT(std::abs(lightness(pixel(image, eye, w / 2, 4)) - lightness(pixel(image, eye, w / 2, h - 5))), 12);
    // Equal colours in the columns 0 and 1 are the two pixels of the border, which is why the side
    // of the gradient is sampled at x = 3 above.
    EXPECT_EQ(pixel(image, eye, 0, h / 2), pixel(image, eye, 1, h / 2));

    // The released look has to come back, so the first comparison is repeated after letting go.
    eye->setDown(false);
    image = window->grab().toImage();
    EXPECT_GT(lightness(pixel(image, eye, w / 2, 4)) - lightness(pixel(image, eye, w / 2, h - 5)), 40);
}

TEST_F(MainForm, OnlyTheMenuButtonsChangeUnderThePointer) {
    const char* names[] = {"pbShowSettings", "pbShowResult",     "pbMenue",         "pbTest_AM_L",    "pBShowNext",
                           "pbTest_PicNext", "pbTest_VisusPLUS", "pbTest_DptMinus", "pbResetAllTests"};
    // Called for its effect, not for the image: the window has to be on screen before it has a
    // handle and can receive pointer moves.
    shown();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The pointer rests on the window's frame-free corner first.
    QTest::mouseMove(handle, QPoint(560, 470));
    QCoreApplication::processEvents();
    for (const char* name : names) {
        QWidget* w = get(name);
        // Colours are read near the corner while the pointer goes to the centre, so the button's
        // text or icon in the middle does not get into the comparison.
        const QPoint at(4, 4);
        const QColor normal = pixel(window->grab().toImage(), w, at.x(), at.y());
        QTest::mouseMove(handle, w->mapTo(window.get(), w->rect().center()));
        QCoreApplication::processEvents();
        // Without this the six buttons that must not change would pass even if the pointer had
        // never reached them.
        ASSERT_TRUE(w->underMouse()) << name;
        const QColor hovered = pixel(window->grab().toImage(), w, at.x(), at.y());
        // Moves the pointer away again, so that the next button's normal colour is read without
        // hover.
        QTest::mouseMove(handle, QPoint(560, 470));
        QCoreApplication::processEvents();
        // True for pbShowSettings, pbShowResult and pbMenue. The comparison minds upper and lower
        // case, so pBShowNext with its capital B is not taken for a menu button.
        const bool menu = QByteArray(name).startsWith("pbShow") || QByteArray(name) == "pbMenue";
        // Works in both directions: a menu button has to change its colour, and each of the others
        // has to keep it.
        EXPECT_EQ(normal != hovered, menu)
            << name << " " << normal.name().toStdString() << " " << hovered.name().toStdString();
    }
}

TEST_F(MainForm, PictureCounterHasRoundTopCornersOnly) {
    auto* counter = get<QLabel>("lbTest_PicCount");
    shown();
    // Painted over magenta without its window background: outside a rounded
    // corner the magenta stays, a square corner is covered by the border.
    QImage image(counter->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    // Drawing only the children flag leaves out the window background, which would otherwise cover
    // the magenta in the corners as well.
    counter->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The last column and row, not the sizes: for the label of 184 x 24 they are 183 and 23.
    const int w = image.width() - 1, h = image.height() - 1;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(w, 0), QColor(Qt::magenta));
    EXPECT_NE(image.pixelColor(0, h), QColor(Qt::magenta));
    EXPECT_NE(image.pixelColor(w, h), QColor(Qt::magenta));
    // The middle of the top edge is covered, so the magenta in the upper corners comes from their
    // rounding and not from a top edge that was left unpainted.
    EXPECT_NE(image.pixelColor(w / 2, 0), QColor(Qt::magenta));
}

}  // namespace
