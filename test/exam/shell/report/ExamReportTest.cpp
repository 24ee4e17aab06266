// The printed report on the recording canvas: every position, font, text
// and box of the page, the rows' heights, the practice lines, the page
// break and the printer's refusals.
#include "shell/report/ExamReport.h"

#include "doubles/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

// Google Test finds PrintTo by argument-dependent lookup, so it has to stand in the global
// namespace with QString and not in the anonymous one below. The quotes make leading and trailing
// blanks visible in a failure, as in " - ".
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Used by EXPECT_EQ on single texts and, through QList's own comparison, on whole lists. The page
// takes part, so a text at the right position on the wrong page is still a mismatch.
inline bool operator==(const DrawnText& a, const DrawnText& b) {
    return a.page == b.page && a.x == b.x && a.y == b.y && a.text == b.text && a.font == b.font &&
           a.background == b.background;
}

// Prints the fields the comparison above looks at, so that a failure shows which one differs; the
// colour appears as its #rrggbb name.
inline void PrintTo(const DrawnText& t, std::ostream* os) {
    *os << "{page " << t.page << ", " << t.x << ", " << t.y << ", \"" << t.text.toStdString() << "\", font "
        << t.font.height << "/" << t.font.weight << ", bg " << t.background.name().toStdString() << "}";
}

namespace {

// Header, label and row fonts share their first value and differ only in the second. Tests tell
// practice lines and row cells from other texts by these fonts, so the three have to stay
// distinct.
const ReportFont kTitle{-55, 700};
const ReportFont kHeader{-34, 0};
const ReportFont kLabel{-34, 700};
const ReportFont kRow{-34, 3};
const QColor kGrey(220, 220, 220);
const QColor kWhite(255, 255, 255);

// Spells out long runs of blanks as a count, since the banner and the column header are compared
// character by character.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// 71 + 15 + 71 = 157 characters. tableTexts looks for exactly this text to find where the table
// starts, so a change in the printed banner also empties its result.
const QString kBanner = blanks(71) + QStringLiteral("Zusammenfassung") + blanks(71);
// The column titles are one single text drawn at the left edge, not one text per column; the
// blanks alone move each title towards its column.
const QString kColumnHeader = QStringLiteral(" Testschritt") + blanks(17) + QStringLiteral("Sehhilfe") + blanks(10) +
                              QStringLiteral("Entfernung") + blanks(4) + QStringLiteral("Rechts") + blanks(22) +
                              QStringLiteral("Links") + blanks(25) + QStringLiteral("Binokular") + blanks(21);

// A closed outline of five points, clockwise from the top left and back to it. Comparing against
// it therefore checks the order of the corners as well as their places.
QVector<QPoint> box(int left, int top, int right, int bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

// Fills every cell except the step with a one-line default, so a row is one line high unless a
// test passes a cell with a line break. The eyes stand in the order right, left, binocular, as the
// column header names them.
SummaryRow row(const QString& step, const QString& glasses = QStringLiteral("keine"),
               const QString& distance = QStringLiteral("6.00"),
               std::array<QString, 3> eyes = {
                   {QStringLiteral("Visus 1.00"), QStringLiteral(" - "), QStringLiteral(" unvollständig ")}}) {
    SummaryRow r;
    r.step = step;
    r.glasses = glasses;
    r.distance = distance;
    r.eyes = std::move(eyes);
    return r;
}

// The report that most tests start from. Its address has an empty line in the middle, so the
// skipping of empty lines is exercised here too: the two remaining lines are expected at 430 and
// 470.
ReportContent content(QVector<SummaryRow> rows = {}) {
    ReportContent c;
    c.examLine = QStringLiteral("Untersuchung: G37");
    c.practiceName = QStringLiteral("Praxis Dr. Muster");
    c.practiceAddress = QStringLiteral("Hauptstr. 1\n\n12345 Stadt");
    c.date = QDate(2026, 3, 7);
    c.rows = std::move(rows);
    return c;
}

// The texts drawn from the table's first row on (the banner and the header
// included), of every page.
QList<DrawnText> tableTexts(const CanvasRecord& record) {
    // Only what precedes the first banner is cut off; banners of later pages stay in the list.
    // Without any banner the result is empty.
    QList<DrawnText> texts = record.texts();
    while (!texts.isEmpty() && texts.first().text != kBanner) texts.removeFirst();
    return texts;
}

// Covers the whole page in one go. Every line of a row is 45 high: the first row starts at 1140
// and takes two lines to 1230, the second one line to 1275, the third three lines to 1410. The
// fourth has an empty step and adds neither text nor box.
TEST(ExamReport, AFullPageAtWidth2400) {
    RecordingPrinter printer;
    const ReportContent report = content({
        row(QStringLiteral("Sehschärfe\nFerne")),
        row(QStringLiteral("Stereo"), QStringLiteral("Lesebrille"), QStringLiteral("unendlich"),
            {{QStringLiteral(" - "), QStringLiteral("bestanden"), QStringLiteral("Max 2")}}),
        row(QStringLiteral("A\nB\nC\nD"), QStringLiteral("keine"), QStringLiteral("0.40")),
        row(QString()),  // the results step
    });
    ASSERT_EQ(printExamReport(report, printer), ReportOutcome::Printed);

    // The order is part of the expectation. Within a row the first lines of all six cells come
    // before any second line, which is why "Ferne" follows the binocular cell of its row. "D", the
    // fourth line of row 3, is missing because a row stops at three.
    const QList<DrawnText> expected = {
        {1, 200, 208, QStringLiteral("Mirelta Prüfergebnis"), kTitle, kWhite},
        {1, 200, 390, QStringLiteral("Praxis Dr. Muster"), kHeader, kWhite},
        {1, 200, 430, QStringLiteral("Hauptstr. 1"), kHeader, kWhite},
        {1, 200, 470, QStringLiteral("12345 Stadt"), kHeader, kWhite},
        {1, 200, 690, QStringLiteral("Proband:"), kLabel, kWhite},
        {1, 1425, 690, QStringLiteral("Firma:"), kLabel, kWhite},
        {1, 200, 900, QStringLiteral("Untersuchung: G37"), kLabel, kWhite},
        {1, 1425, 900, QStringLiteral("Datum: 07.03.2026"), kLabel, kWhite},
        {1, 200, 1050, kBanner, kLabel, kGrey},
        {1, 200, 1095, kColumnHeader, kLabel, kWhite},
        // Row 1: two lines.
        {1, 215, 1140, QStringLiteral("Sehschärfe"), kRow, kWhite},
        {1, 585, 1140, QStringLiteral("keine"), kRow, kWhite},
        {1, 838, 1140, QStringLiteral("6.00"), kRow, kWhite},
        {1, 1058, 1140, QStringLiteral("Visus 1.00"), kRow, kWhite},
        {1, 1425, 1140, QStringLiteral(" - "), kRow, kWhite},
        {1, 1805, 1140, QStringLiteral(" unvollständig "), kRow, kWhite},
        {1, 215, 1185, QStringLiteral("Ferne"), kRow, kWhite},
        // Row 2: one line.
        {1, 215, 1230, QStringLiteral("Stereo"), kRow, kWhite},
        {1, 585, 1230, QStringLiteral("Lesebrille"), kRow, kWhite},
        {1, 838, 1230, QStringLiteral("unendlich"), kRow, kWhite},
        {1, 1058, 1230, QStringLiteral(" - "), kRow, kWhite},
        {1, 1425, 1230, QStringLiteral("bestanden"), kRow, kWhite},
        {1, 1805, 1230, QStringLiteral("Max 2"), kRow, kWhite},
        // Row 3: three lines of four.
        {1, 215, 1275, QStringLiteral("A"), kRow, kWhite},
        {1, 585, 1275, QStringLiteral("keine"), kRow, kWhite},
        {1, 838, 1275, QStringLiteral("0.40"), kRow, kWhite},
        {1, 1058, 1275, QStringLiteral("Visus 1.00"), kRow, kWhite},
        {1, 1425, 1275, QStringLiteral(" - "), kRow, kWhite},
        {1, 1805, 1275, QStringLiteral(" unvollständig "), kRow, kWhite},
        {1, 215, 1320, QStringLiteral("B"), kRow, kWhite},
        {1, 215, 1365, QStringLiteral("C"), kRow, kWhite},
    };
    const QList<DrawnText> texts = printer.record.texts();
    // Has to be an ASSERT: the loop below indexes both lists by the same number, and a shorter
    // result would be read past its end.
    ASSERT_EQ(texts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << "text " << i;

    // Banner, header and rows come in the order they are drawn, and the three column boxes last,
    // as their bottom depends on the rows: 1140 + (2 + 1 + 3) x 45 = 1410. They start at 1095, so
    // they enclose the column header as well.
    const QList<QVector<QPoint>> boxes = {
        box(200, 1050, 2200, 1095),                                                           // banner
        box(200, 1095, 2200, 1140),                                                           // column header
        box(200, 1140, 2200, 1230),                                                           // rows
        box(200, 1230, 2200, 1275),  box(200, 1275, 2200, 1410),  box(575, 1095, 820, 1410),  // columns
        box(1045, 1095, 1418, 1410), box(1800, 1095, 2200, 1410),
    };
    EXPECT_EQ(printer.record.polylines(), boxes);

    const QList<CanvasCall>& calls = printer.record.calls;
    // Guards first() and last(), which must not be called on an empty list.
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first().kind, CanvasCall::Kind::begin);
    // The begin call carries the output's name, which is expected bare, without a folder.
    EXPECT_EQ(calls.first().text, QStringLiteral("test.pdf"));
    EXPECT_FALSE(calls.first().text.contains(QLatin1Char('/')));
    EXPECT_EQ(calls.last().kind, CanvasCall::Kind::end);
    // One page means one begin, one end and no page change. The five font calls counted below are
    // title, header, label, label again and row, so the row font is set once for all rows and not
    // once for each.
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::newPage), 0);
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::begin), 1);
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::end), 1);
    // The label font is set again for the banner, and the background turns
    // white again after it.
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::font), 5);
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::background), 2);
}

// The cases pin the arithmetic as well as the layout. At width 2333, W is 1933 and 60 percent of
// it is 1159.8; the second box ends at 218 + 1159 = 1377, where rounding would give 1378.
TEST(ExamReport, ColumnsFollowThePageWidth) {
    // W = width - 400 and R = width - 200; percentages of W drop their
    // remainder.
    const struct {
        int width;
        int glassesX, distanceX;
        int box1Left, box1Right, box2Left, box2Right, box3Left, right;
    } cases[] = {
        {2400, 585, 838, 575, 820, 1045, 1418, 1800, 2200},
        {2480, 600, 863, 590, 844, 1078, 1466, 1864, 2280},
        {2333, 572, 816, 562, 799, 1016, 1377, 1746, 2133},
    };
    for (const auto& c : cases) {
        CanvasSetup setup;
        setup.pageWidth = c.width;
        RecordingPrinter printer(setup);
        ASSERT_EQ(printExamReport(content({row(QStringLiteral("S"))}), printer), ReportOutcome::Printed);
        // 1140 is the first line of the only row, so this collects one x for each of its six
        // cells, from left to right.
        QList<int> rowXs;
        for (const DrawnText& t : printer.record.texts())
            if (t.y == 1140) rowXs.append(t.x);
        // The eye columns stand where they are whatever the width.
        EXPECT_EQ(rowXs, (QList<int>{215, c.glassesX, c.distanceX, 1058, 1425, 1805})) << c.width;
        const QList<QVector<QPoint>> lines = printer.record.polylines();
        // Banner, column header, one row and three column boxes; the indexes below rely on this
        // order.
        ASSERT_EQ(lines.size(), 6) << c.width;
        EXPECT_EQ(lines[0], box(200, 1050, c.right, 1095)) << c.width;
        EXPECT_EQ(lines[2], box(200, 1140, c.right, 1185)) << c.width;
        EXPECT_EQ(lines[3], box(c.box1Left, 1095, c.box1Right, 1185)) << c.width;
        EXPECT_EQ(lines[4], box(c.box2Left, 1095, c.box2Right, 1185)) << c.width;
        EXPECT_EQ(lines[5], box(c.box3Left, 1095, c.right, 1185)) << c.width;
    }
}

// The height is the largest line count among the six cells, capped at three, times 45. Each case
// is followed by a second row, whose box shows that the printer moved down by exactly that height
// and not by the uncapped one.
TEST(ExamReport, ARowIsAsHighAsItsTallestCellUpToThreeLines) {
    const struct {
        SummaryRow cells;
        int lines;
        // Listed in drawing order, line by line across the cells: in the last case "x" and "h",
        // the second lines of two different cells, come together at 1185 before "y" at 1230.
        QList<QPair<int, QString>> drawn;  // (y, text) of the row
    } cases[] = {
        {row(QStringLiteral("S"), QStringLiteral("g"), QStringLiteral("d"), {{"r", "l", "b"}}),
         1,
         {{1140, "S"}, {1140, "g"}, {1140, "d"}, {1140, "r"}, {1140, "l"}, {1140, "b"}}},
        {row(QStringLiteral("S\nFerne"), QStringLiteral("g"), QStringLiteral("d"), {{"r", "l", "b"}}),
         2,
         {{1140, "S"}, {1140, "g"}, {1140, "d"}, {1140, "r"}, {1140, "l"}, {1140, "b"}, {1185, "Ferne"}}},
        // Another cell than the step's decides as well.
        {row(QStringLiteral("S"), QStringLiteral("g"), QStringLiteral("d"), {{"r", "l", "b\nb2\nb3"}}),
         3,
         {{1140, "S"}, {1140, "g"}, {1140, "d"}, {1140, "r"}, {1140, "l"}, {1140, "b"}, {1185, "b2"}, {1230, "b3"}}},
        // An empty second part still counts as a line, and draws nothing.
        {row(QStringLiteral("S\n"), QStringLiteral("g"), QStringLiteral("d"), {{"r", "l", "b"}}),
         2,
         {{1140, "S"}, {1140, "g"}, {1140, "d"}, {1140, "r"}, {1140, "l"}, {1140, "b"}}},
        {row(QStringLiteral("S\nx\ny\nz"), QStringLiteral("g\nh"), QStringLiteral("d"), {{"r", "l", "b"}}),
         3,
         {{1140, "S"},
          {1140, "g"},
          {1140, "d"},
          {1140, "r"},
          {1140, "l"},
          {1140, "b"},
          {1185, "x"},
          {1185, "h"},
          {1230, "y"}}},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer;
        ASSERT_EQ(printExamReport(content({c.cells, row(QStringLiteral("next"))}), printer), ReportOutcome::Printed);
        QList<QPair<int, QString>> drawn;
        // For three lines this is 1140 + 135 = 1275. The row called "next" starts there, so the
        // strict comparison below keeps its texts out.
        const int bottom = 1140 + 45 * c.lines;
        for (const DrawnText& t : printer.record.texts())
            if (t.y >= 1140 && t.y < bottom) drawn.append({t.y, t.text});
        EXPECT_EQ(drawn, c.drawn) << c.cells.step.toStdString();
        const QList<QVector<QPoint>> lines = printer.record.polylines();
        // Banner, column header, two rows and three column boxes.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[2], box(200, 1140, 2200, bottom)) << c.cells.step.toStdString();
        // The next row begins at the bottom of this one.
        EXPECT_EQ(lines[3], box(200, bottom, 2200, bottom + 45)) << c.cells.step.toStdString();
    }
}

// The first line of the step decides, not the whole text: "\nhidden" has content but begins with
// an empty line and is dropped with all its cells. "X" is the third row given and still lands at
// 1140, so dropped rows leave no gap.
TEST(ExamReport, AStepWhoseTitleBeginsEmptyGetsNoRow) {
    RecordingPrinter printer;
    ASSERT_EQ(printExamReport(
                  content({row(QString()), row(QStringLiteral("\nhidden")), row(QStringLiteral("X")), row(QString())}),
                  printer),
              ReportOutcome::Printed);
    // 215 is the x of the step column, so this gathers one entry for each line of a step title.
    QList<QPair<int, QString>> steps;
    for (const DrawnText& t : printer.record.texts())
        if (t.x == 215) steps.append({t.y, t.text});
    EXPECT_EQ(steps, (QList<QPair<int, QString>>{{1140, "X"}}));
    // The last column box ends at 1140 + 45, the height of the one printed row.
    EXPECT_EQ(printer.record.polylines().last(), box(1800, 1095, 2200, 1185));
}

// The table still gets its banner, its header and the three column boxes, which then end at 1140,
// the bottom of the header.
TEST(ExamReport, WithoutRowsTheTableIsItsHeader) {
    RecordingPrinter printer;
    ASSERT_EQ(printExamReport(content(), printer), ReportOutcome::Printed);
    const QList<DrawnText> table = tableTexts(printer.record);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[1].text, kColumnHeader);
    EXPECT_EQ(printer.record.polylines(),
              (QList<QVector<QPoint>>{box(200, 1050, 2200, 1095), box(200, 1095, 2200, 1140), box(575, 1095, 820, 1140),
                                      box(1045, 1095, 1418, 1140), box(1800, 1095, 2200, 1140)}));
}

// The name has a fixed place at 390; address lines start at 430 and step by 40, so the sixth
// stands at 630. The limit counts printed lines, not those in the address: in the last case two
// empty lines are passed over and "6" is still printed, while "7" is not.
TEST(ExamReport, PracticeLines) {
    const struct {
        const char* name;
        const char* address;
        QList<QPair<int, QString>> drawn;  // (y, text) in the header font
    } cases[] = {
        {"Praxis", "", {{390, "Praxis"}}},
        // An empty name prints nothing; the address still starts at 430.
        {"", "Strasse 1", {{430, "Strasse 1"}}},
        {"", "", {}},
        // Empty lines are skipped without leaving a gap.
        {"P", "eins\n\ndrei", {{390, "P"}, {430, "eins"}, {470, "drei"}}},
        {"P", "\n\neins", {{390, "P"}, {430, "eins"}}},
        // At most six lines, so that none reaches "Proband:" at y 690.
        {"P",
         "1\n2\n3\n4\n5\n6\n7\n8",
         {{390, "P"}, {430, "1"}, {470, "2"}, {510, "3"}, {550, "4"}, {590, "5"}, {630, "6"}}},
        {"P",
         "1\n\n2\n3\n4\n5\n\n6\n7",
         {{390, "P"}, {430, "1"}, {470, "2"}, {510, "3"}, {550, "4"}, {590, "5"}, {630, "6"}}},
    };
    for (const auto& c : cases) {
        ReportContent report = content();
        report.practiceName = QString::fromUtf8(c.name);
        report.practiceAddress = QString::fromUtf8(c.address);
        RecordingPrinter printer;
        ASSERT_EQ(printExamReport(report, printer), ReportOutcome::Printed);
        QList<QPair<int, QString>> drawn;
        for (const DrawnText& t : printer.record.texts()) {
            // Titles, labels and cells use other fonts, so what remains are the practice lines
            // alone.
            if (t.font == kHeader) {
                EXPECT_EQ(t.x, 200);
                drawn.append({t.y, t.text});
            }
        }
        EXPECT_EQ(drawn, c.drawn) << c.address;
    }
}

// Rows numbered from 1, with the number put in place of %1. The default title makes rows of one
// line; a title with a line break makes them higher, which the page-count test uses.
QVector<SummaryRow> numberedRows(int count, const QString& title = QStringLiteral("Schritt %1")) {
    QVector<SummaryRow> rows;
    for (int i = 1; i <= count; ++i) rows.append(row(title.arg(i)));
    return rows;
}

TEST(ExamReport, RowsThatDoNotFitContinueOnANewPageWithBannerAndHeader) {
    // Rows of one line from 1140: five fit above 1400, the sixth does not.
    CanvasSetup setup;
    // The fifth row ends at 1140 + 5 x 45 = 1365. The sixth would end at 1410, past the page
    // height, and so moves to page 2.
    setup.pageHeight = 1400;
    RecordingPrinter printer(setup);
    ASSERT_EQ(printExamReport(content(numberedRows(7)), printer), ReportOutcome::Printed);

    EXPECT_EQ(printer.record.count(CanvasCall::Kind::newPage), 1);
    const QList<DrawnText> table = tableTexts(printer.record);
    QList<DrawnText> steps;
    for (const DrawnText& t : table)
        if (t.x == 215) steps.append(t);
    ASSERT_EQ(steps.size(), 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(steps[i], (DrawnText{1, 215, 1140 + 45 * i, QStringLiteral("Schritt %1").arg(i + 1), kRow, kWhite}));
    // The continued table starts at the title's height.
    EXPECT_EQ(steps[5], (DrawnText{2, 215, 298, QStringLiteral("Schritt 6"), kRow, kWhite}));
    // The step on page 2 is the same 45: banner at 208, header at 253, rows at 298 and 343.
    EXPECT_EQ(steps[6], (DrawnText{2, 215, 343, QStringLiteral("Schritt 7"), kRow, kWhite}));

    QList<DrawnText> secondHead;
    // Row cells start at 215 or further right, while title, practice lines and labels also use x
    // 200. Exactly two texts here therefore means that page 2 repeats the banner and the header
    // but not the page head.
    for (const DrawnText& t : table)
        if (t.page == 2 && t.x == 200) secondHead.append(t);
    EXPECT_EQ(secondHead,
              (QList<DrawnText>{{2, 200, 208, kBanner, kLabel, kGrey}, {2, 200, 253, kColumnHeader, kLabel, kWhite}}));

    const QList<QVector<QPoint>> lines = printer.record.polylines();
    // Page 1: banner, header, 5 rows, 3 columns; page 2: banner, header,
    // 2 rows, 3 columns.
    ASSERT_EQ(lines.size(), 10 + 7);
    // The columns of page 1 are closed at its own last row, 1365, before the page changes; those
    // of page 2 start again at that page's header and end at 298 + 2 x 45 = 388.
    EXPECT_EQ(lines[7], box(575, 1095, 820, 1365));
    EXPECT_EQ(lines[9], box(1800, 1095, 2200, 1365));
    EXPECT_EQ(lines[10], box(200, 208, 2200, 253));
    EXPECT_EQ(lines[11], box(200, 253, 2200, 298));
    EXPECT_EQ(lines[12], box(200, 298, 2200, 343));
    EXPECT_EQ(lines[14], box(575, 253, 820, 388));
    EXPECT_EQ(lines[16], box(1800, 253, 2200, 388));
}

// A long report must lose, repeat or reorder no row at the page breaks, and no cell line may run
// past the bottom edge.
TEST(ExamReport, ManyRowsAllArrivePageByPageInsideThePage) {
    CanvasSetup setup;
    setup.pageHeight = 3300;
    RecordingPrinter printer(setup);
    QVector<SummaryRow> rows = numberedRows(150, QStringLiteral("Schritt %1\nFerne"));
    ASSERT_EQ(printExamReport(content(rows), printer), ReportOutcome::Printed);

    QStringList seen;
    int lastPage = 1;
    for (const DrawnText& t : printer.record.texts()) {
        if (t.font == kRow) {
            // Equality is allowed: 24 rows of 90 from 1140 end at exactly 3300.
            EXPECT_LE(t.y + 45, setup.pageHeight) << t.text.toStdString();
        }
        // The second line, "Ferne", stands at the same x, so the prefix is needed to count each
        // row once.
        if (t.x == 215 && t.text.startsWith(QLatin1String("Schritt"))) seen.append(t.text);
        // Texts are recorded in drawing order, so after the loop this holds the page of the last
        // one.
        lastPage = t.page;
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i) expected.append(QStringLiteral("Schritt %1").arg(i));
    EXPECT_EQ(seen, expected);
    // Page 1 holds (3300 - 1140) / 90 = 24 rows, each further page
    // (3300 - 298) / 90 = 33: 24 + 3 x 33 + 27.
    EXPECT_EQ(lastPage, 5);
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::newPage), 4);
}

// Three lines need 135, so the first row would end at 1275 on a page of 1200. It is printed at
// 1140 all the same, because a new page is not asked for before the first row under a header. The
// second row then causes the single page change and starts at 298.
TEST(ExamReport, ARowTallerThanThePageIsPrintedWithoutEndlessPages) {
    CanvasSetup setup;
    setup.pageHeight = 1200;
    RecordingPrinter printer(setup);
    ASSERT_EQ(printExamReport(content({row(QStringLiteral("a\nb\nc")), row(QStringLiteral("d\ne\nf"))}), printer),
              ReportOutcome::Printed);
    EXPECT_EQ(printer.record.count(CanvasCall::Kind::newPage), 1);
    QList<QPair<int, int>> starts;  // (page, y) of each row's first line
    for (const DrawnText& t : printer.record.texts())
        if (t.x == 215 && (t.text == "a" || t.text == "d")) starts.append({t.page, t.y});
    EXPECT_EQ(starts, (QList<QPair<int, int>>{{1, 1140}, {2, 298}}));
}

// The setup holds page width, page height and then the refusals of begin, new page and end. Ten
// rows on a height of 1400 force a page change after the fifth. A refused end aborts too, although
// the whole page has been drawn by then.
TEST(ExamReport, ARefusalOfThePrinterAborts) {
    const struct {
        const char* what;
        CanvasSetup setup;
        int rows;
        ReportOutcome outcome;
    } cases[] = {
        {"begin", {2400, 3300, true, false, false}, 3, ReportOutcome::Aborted},
        {"new page", {2400, 1400, false, true, false}, 10, ReportOutcome::Aborted},
        {"end", {2400, 3300, false, false, true}, 3, ReportOutcome::Aborted},
        // A report that needs no second page never asks for one.
        {"new page, one page", {2400, 3300, false, true, false}, 3, ReportOutcome::Printed},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer(c.setup);
        EXPECT_EQ(printExamReport(content(numberedRows(c.rows)), printer), c.outcome) << c.what;
        if (c.setup.failBegin) {
            // The one recorded call is the refused begin itself.
            EXPECT_EQ(printer.record.calls.size(), 1) << "nothing drawn after a refused begin";
        }
        if (c.setup.failNewPage && c.outcome == ReportOutcome::Aborted) {
            // Nothing is drawn after the refused page.
            EXPECT_EQ(printer.record.calls.last().kind, CanvasCall::Kind::newPage);
        }
    }
}

// The second argument makes the printer unavailable. It is asked for once and not again, and since
// no call is recorded, not even begin is reached; this outcome is distinct from Aborted, where a
// job was attempted.
TEST(ExamReport, WithoutAPrinterNothingIsDrawn) {
    RecordingPrinter printer(CanvasSetup{}, false);
    EXPECT_EQ(printExamReport(content(numberedRows(2)), printer), ReportOutcome::NoPrinter);
    EXPECT_EQ(printer.opens, 1);
    EXPECT_TRUE(printer.record.calls.isEmpty());
}

}  // namespace
