// One chart picture: its records and borrowed buttons, the 60 % line rule,
// its results, and how its symbol buttons paint.
#include "ChartFixture.h"

#include "framework/images/GuiImages.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "model/ChartElements.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Builds single pictures from XML, or in the last test from a symbol file, clicks their buttons
// and reads back line boxes, records and result data. A picture keeps a record for each symbol it
// accepts; createGui binds the records to the shared buttons, a click changes the record, and the
// line box follows from the marked share of its line. Tests therefore lay a picture out before
// clicking, and again when another picture has used the buttons since. Painting is checked on
// grabbed images of a button of fixed size.
class SymbolTestboxTest : public ChartFixture {
protected:
    std::unique_ptr<StructureElement> tree;

    // A picture of the given "Bild" XML, laid out.
    std::unique_ptr<SymbolTestbox> picture(const QString& xml, bool layOut = true) {
        tree = parseXml(xml);
        auto box = std::make_unique<SymbolTestbox>(tree.get(), true, true);
        if (layOut) box->createGui();
        return box;
    }

    // The position k counts this picture's buttons and is not the key in the pool; the two differ
    // once a symbol has been dropped. A second click on a button takes the mark back.
    static void click(SymbolTestbox& box, int k) { box.buttons().at(k)->click(); }
};

// Symbols in the one line, the positions clicked, and whether the line box ends up ticked. Of five
// symbols, 2 make 40 percent and 3 exactly 60; of four, 2 make 50 and 3 make 75, so both lines
// need 3.
struct LineRuleCase {
    int symbols;
    QList<int> marked;
    bool ticked;
};

class LineRuleTest : public SymbolTestboxTest, public ::testing::WithParamInterface<LineRuleCase> {};

TEST_P(LineRuleTest, TicksTheLineAtSixtyPercent) {
    const LineRuleCase& c = GetParam();
    auto box = picture(pictureXml(QStringLiteral("a.png-info"), c.symbols, 0.5));
    for (int k : c.marked) click(*box, k);
    ASSERT_EQ(box->lineBoxes().size(), 1);
    EXPECT_EQ(box->lineBoxes().first()->isChecked(), c.ticked);
    int recognised = 0;
    for (const PngInfoSymbol* record : box->symbols()) recognised += record->flag() ? 1 : 0;
    EXPECT_EQ(recognised, c.marked.size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, LineRuleTest,
                         ::testing::Values(LineRuleCase{5, {0, 1}, false},
                                           LineRuleCase{5, {0, 1, 2}, true},
                                           LineRuleCase{4, {0, 3}, false},
                                           LineRuleCase{4, {0, 1, 3}, true},
                                           LineRuleCase{1, {0}, true}));
// clang-format on

TEST_F(SymbolTestboxTest, UnmarkingBelowTheQuotaUnticksTheLine) {
    auto box = picture(pictureXml(QStringLiteral("a.png-info"), 5, 0.5));
    for (int k : {0, 1, 2}) click(*box, k);
    ASSERT_TRUE(box->lineBoxes().first()->isChecked());
    // The same button again takes its mark back: 2 of 5 is 40 percent, and the line box follows
    // downward too.
    click(*box, 1);
    EXPECT_FALSE(box->lineBoxes().first()->isChecked());
}

TEST_F(SymbolTestboxTest, RowsOfOneVisusBelowEachOtherAreOneLine) {
    QString symbols;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) symbols += symbolXml(row, column, 0.8);
    symbols += symbolXml(2, 0, 1.0);
    auto box = picture(QStringLiteral("<Bild Id=\"a\"><Symbols>%1</Symbols></Bild>").arg(symbols));
    ASSERT_EQ(box->lineBoxes().size(), 2);
    // Line boxes are looked up by visus, so both rows of 0.8 share this box and count together: 3
    // of 6 is 50 percent, 4 of 6 about 67. The row of 1.0 has a box of its own.
    QCheckBox* line = box->lineBoxes().value(0.8);
    for (int k : {0, 1, 2}) click(*box, k);  // 3 of 6
    EXPECT_FALSE(line->isChecked());
    click(*box, 3);  // 4 of 6, in the second row
    EXPECT_TRUE(line->isChecked());
    EXPECT_FALSE(box->lineBoxes().value(1.0)->isChecked());
}

TEST_F(SymbolTestboxTest, EachPictureKeepsItsOwnMarksOnTheSharedButtons) {
    tree = parseXml(QStringLiteral("<Bildgruppe>%1%2</Bildgruppe>")
                        .arg(pictureXml(QStringLiteral("a"), 3, 0.5), pictureXml(QStringLiteral("b"), 3, 0.5)));
    SymbolTestbox first(tree->child(0), true, true);
    SymbolTestbox second(tree->child(1), true, true);
    first.createGui();
    click(first, 0);
    click(first, 2);
    second.createGui();
    EXPECT_EQ(second.buttons(), first.buttons());
    // The buttons are the same objects, so the first picture's marks would still show here if the
    // layout did not set them from the second picture's records.
    for (SymbolWidget* button : second.buttons()) EXPECT_FALSE(button->isChecked());
    click(second, 1);
    first.createGui();
    EXPECT_TRUE(first.buttons().at(0)->isChecked());
    EXPECT_FALSE(first.buttons().at(1)->isChecked());
    EXPECT_TRUE(first.buttons().at(2)->isChecked());

    // The picture off screen reports its own marks.
    std::unique_ptr<PictureData> result(second.resultData());
    StructureElement* symbols = result->findElement(SymbolsData::tag());
    ASSERT_EQ(symbols->childCount(), 3);
    EXPECT_EQ(symbols->child(0)->attributeText(QStringLiteral("ok")), QStringLiteral("0"));
    EXPECT_EQ(symbols->child(1)->attributeText(QStringLiteral("ok")), QStringLiteral("1"));
}

TEST_F(SymbolTestboxTest, ARingOffTheEighthsIsDroppedAndLaterSymbolsKeepTheirButtons) {
    auto box = picture(QStringLiteral("<Bild Id=\"a\"><Symbols>%1%2%3</Symbols></Bild>")
                           .arg(symbolXml(0, 0, 0.5, 0), symbolXml(0, 1, 0.5, 30), symbolXml(0, 2, 0.5, 90)));
    ASSERT_EQ(box->symbols().size(), 2);
    // 30 is no multiple of 45, so the middle ring gets no record. The button key follows the place
    // in the XML: the second record stays with button 2 and does not move up to button 1.
    EXPECT_EQ(box->buttons().at(1), buttons->button(2));
    EXPECT_EQ(box->symbols().at(1)->text(), GuiImages::path(QStringLiteral("landolt90.png")));
}

TEST_F(SymbolTestboxTest, SymbolsBeyondTheTwentyButtonsAreSkippedAndLogged) {
    QString symbols;
    // Fills rows of 8, 8 and 7 symbols, numbered 0 to 22. The pool's keys end at 19, so 20, 21 and
    // 22 find no button.
    for (int k = 0; k < 23; ++k) symbols += symbolXml(k / 8, k % 8, 0.5);
    DebugLines debug;
    auto box = picture(QStringLiteral("<Bild Id=\"many\"><Symbols>%1</Symbols></Bild>").arg(symbols));
    ASSERT_EQ(box->symbols().size(), 20);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(box->buttons().at(k), buttons->button(k));
        EXPECT_EQ(box->buttons().at(k)->symbol(), box->symbols().at(k));
    }
    EXPECT_TRUE(debug.contains(QStringLiteral("symbol 20 of \"many\" skipped")));
    EXPECT_TRUE(debug.contains(QStringLiteral("symbol 22 of \"many\" skipped")));
    click(*box, 19);
    EXPECT_TRUE(box->symbols().at(19)->flag());
}

TEST_F(SymbolTestboxTest, TheLineBoxesMadeBeforeTheLayoutAreDeleted) {
    auto box = picture(QStringLiteral("<Bild Id=\"a\"><Symbols>%1</Symbols><Levels><Level Vis=\"0.5\"/>"
                                      "<Level Vis=\"0.8\"/></Levels></Bild>")
                           .arg(symbolXml(0, 0, 0.5)),
                       false);
    ASSERT_EQ(box->lineBoxes().size(), 2);
    // A QPointer turns null when its object is deleted, which tells a deleted box from one that is
    // merely no longer listed. The layout makes a box for 0.5 alone, because no symbol has visus
    // 0.8.
    QPointer<QCheckBox> before = box->lineBoxes().value(0.5);
    QPointer<QCheckBox> unused = box->lineBoxes().value(0.8);
    box->createGui();
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(unused.isNull());
    ASSERT_EQ(box->lineBoxes().size(), 1);
    EXPECT_EQ(box->lineBoxes().first()->parentWidget(), box.get());
}

TEST_F(SymbolTestboxTest, LevelsAndResults) {
    const QString symbols = symbolXml(0, 0, 0.5, 0, QStringLiteral("Landoltring"), 25) +
                            symbolXml(1, 0, 0.63, 0, QStringLiteral("Landoltring"), 12.5) +
                            symbolXml(2, 0, 1.0, 0, QStringLiteral("Landoltring"), 50);
    auto box = picture(QStringLiteral("<Bild Id=\"folder/a.png-info\"><Symbols>%1</Symbols></Bild>").arg(symbols));
    EXPECT_DOUBLE_EQ(box->visusLevel(), 0.5);
    EXPECT_DOUBLE_EQ(box->contrastLevel(), 12.5);
    EXPECT_DOUBLE_EQ(box->rowVisus(1), 0.63);
    EXPECT_DOUBLE_EQ(box->rowVisus(5), -1.0);
    EXPECT_DOUBLE_EQ(box->bestLineVisus(), -1.0);
    EXPECT_FALSE(box->hasRecognised());
    // Ticked with the higher level first, so that the result below is the highest ticked level and
    // not the last one ticked.
    box->lineBoxes().value(0.63)->setChecked(true);
    box->lineBoxes().value(0.5)->setChecked(true);
    EXPECT_DOUBLE_EQ(box->bestLineVisus(), 0.63);
    EXPECT_DOUBLE_EQ(box->contrastResult(), -1.0);  // three line boxes
    EXPECT_TRUE(box->hasRecognised());
    EXPECT_EQ(box->widgetAt(2, 0), buttons->button(2));
    EXPECT_EQ(box->widgetAt(2, 1), nullptr);

    std::unique_ptr<PictureData> result(box->resultData());
    EXPECT_EQ(result->id(), QStringLiteral("a.png-info"));
    StructureElement* levels = result->findElement(LevelsData::tag());
    ASSERT_EQ(levels->childCount(), 3);
    EXPECT_EQ(levels->child(1)->attributeText(QStringLiteral("Vis")), QStringLiteral("0.63"));
    EXPECT_EQ(levels->child(1)->attributeText(QStringLiteral("ok")), QStringLiteral("1"));
    EXPECT_EQ(levels->child(2)->attributeText(QStringLiteral("ok")), QStringLiteral("0"));
}

TEST_F(SymbolTestboxTest, ContrastResultNeedsExactlyOneTickedLine) {
    auto box = picture(pictureXml(QStringLiteral("a"), 3, 0.5, 25));
    EXPECT_DOUBLE_EQ(box->contrastResult(), -1.0);
    box->lineBoxes().first()->setChecked(true);
    EXPECT_DOUBLE_EQ(box->contrastResult(), 25.0);
}

TEST_F(SymbolTestboxTest, ClearUnticksTheLinesAndForgetsTheMarks) {
    auto box = picture(pictureXml(QStringLiteral("a"), 3, 0.5));
    // 2 of 3 is about 67 percent, so these clicks also tick the line, and clear has both marks and
    // a tick to undo.
    for (int k : {0, 1}) click(*box, k);
    ASSERT_TRUE(box->lineTicked());
    box->clear();
    EXPECT_FALSE(box->lineTicked());
    EXPECT_FALSE(box->hasRecognised());
    EXPECT_FALSE(box->lineBoxes().first()->isChecked());
}

// The line box is graded by the two symbols at contrast 25 and leaves out the one at 50: 1 of 2 is
// 50 percent and too little, 2 of 2 ticks it.
TEST_F(SymbolTestboxTest, ContrastPicturesGradeBySymbolContrast) {
    tree =
        parseXml(QStringLiteral("<Bild Id=\"k\"><Symbols>%1%2%3</Symbols><Levels><Level Vis=\"0.5\"/></Levels></Bild>")
                     .arg(symbolXml(0, 0, 0.5, 0, QStringLiteral("Landoltring"), 25),
                          symbolXml(0, 1, 0.5, 90, QStringLiteral("Landoltring"), 25),
                          symbolXml(0, 2, 0.5, 180, QStringLiteral("Landoltring"), 50)));
    SymbolContrastTestbox box(tree.get(), true, true);
    box.createGui();
    box.buttons().at(0)->click();  // 1 of the two at 25 %
    EXPECT_FALSE(box.lineBoxes().first()->isChecked());
    box.buttons().at(1)->click();
    EXPECT_TRUE(box.lineBoxes().first()->isChecked());
}

TEST_F(SymbolTestboxTest, AButtonPaintsItsSymbolAndTheCheckMark) {
    auto box = picture(QStringLiteral("<Bild Id=\"a\"><Symbols>%1</Symbols></Bild>").arg(symbolXml(0, 0, 0.5, 90)));
    SymbolWidget* button = box->buttons().first();
    button->resize(80, 80);
    const QImage* ring = cache->image(GuiImages::path(QStringLiteral("landolt90.png")));
    const QImage* tick = cache->image(GuiImages::path(QStringLiteral("ok.png")));
    ASSERT_EQ(button->image(), ring);

    // Converted to a format without alpha, so that pixels can be compared with plain white.
    const QImage plain = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // White ground, the ring centred (its gap above the centre), no mark.
    EXPECT_EQ(plain.pixelColor(5, 40), QColor(Qt::white));
    const int left = (80 - ring->width()) / 2;
    const int top = (80 - ring->height()) / 2;
    EXPECT_LT(plain.pixelColor(left + 10, 40).lightness(), 60);  // left side of the ring
    EXPECT_GT(plain.pixelColor(40, top + 10).lightness(), 200);  // its gap, up at 90 degrees
    EXPECT_LT(plain.pixelColor(40, 80 - top - 10).lightness(), 60);
    EXPECT_EQ(plain.pixelColor(80 - tick->width() / 2, tick->height() / 2), QColor(Qt::white));

    button->click();
    const QImage checked = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The check mark sits in the top right corner, so its centre is half its size in from both
    // edges. The sample is taken 1 to the right of that centre and 3 below it.
    const QColor mark = checked.pixelColor(80 - tick->width() / 2 + 1, tick->height() / 2 + 3);
    EXPECT_GT(mark.green(), mark.red() + 40) << "no green check mark at the top right";
    // The dotted frame ends at width - 2.
    bool frame = false;
    // A dotted line has white gaps, so one pixel in column 78 that is not white is enough.
    for (int y = 0; y < 78; ++y) frame = frame || checked.pixelColor(78, y) != QColor(Qt::white);
    EXPECT_TRUE(frame);
}

TEST_F(SymbolTestboxTest, TextSymbolsShowTheirVariant) {
    auto box =
        picture(QStringLiteral("<Bild Id=\"f\"><Symbols><Symbol Pos=\"0|0\" Typ=\"Zahl\" Var=\"5\" Vis=\"0\"/>"
                               "</Symbols></Bild>"));
    SymbolWidget* button = box->buttons().first();
    EXPECT_EQ(button->text(), QStringLiteral("5"));
    EXPECT_EQ(button->image(), nullptr);
    button->resize(80, 80);
    const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Glyph shapes depend on the font, so dark pixels are counted in a field 20 wide and 30 high
    // around the centre, and no single point is compared.
    int dark = 0;
    for (int y = 25; y < 55; ++y)
        for (int x = 30; x < 50; ++x) dark += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(SymbolTestboxTest, BuildsFromASymbolFileOfAtMostTwentySymbols) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.png-info"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes 3 rows of 8 with positions counted from 1, POS11 to POS38. The angle grows by 90 a
    // symbol, which gives the second one e-haken90.png; 20 of the 24 are kept.
    for (int k = 0; k < 24; ++k)
        file.write(QStringLiteral("POS%1%2=E-Haken,0.5,100,%3\n").arg(k / 8 + 1).arg(k % 8 + 1).arg(90 * k).toLatin1());
    file.close();
    SymbolTestbox box;
    box.loadFromPngInfo(path);
    ASSERT_EQ(box.symbols().size(), 20);
    EXPECT_EQ(box.symbols().at(1)->text(), GuiImages::path(QStringLiteral("e-haken90.png")));
    // The name is the full path, folder included, unlike the id in the result data, which drops
    // the folder.
    EXPECT_EQ(box.pictureName(), path);
}

}  // namespace
