// The report through the real printer backend into a PDF file, read back
// with pdftotext; and which printer the settings choose.
#include "shell/report/ExamReport.h"

#include <platform/QtReportPrinter.h>
#include "doubles/TestPlatform.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty result stands for every failure as well as for a build without the PDFTOTEXT path, so
// tests that read a PDF skip themselves first in such a build. The "-" after the path sends the
// text to standard output instead of a file.
QString pdfText(const QString& path, const QStringList& options = {}) {
#ifdef PDFTOTEXT
    QProcess process;
    process.start(QStringLiteral(PDFTOTEXT), options + QStringList{path, QStringLiteral("-")});
    // A tool that does not start, runs longer than 30 seconds or exits with an error gives the
    // empty string, so the caller's text checks fail rather than hang.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
#else
    (void)path;
    (void)options;
    return QString();
#endif
}

// Four filled rows and one empty one, with a fixed date so that the printed "07.03.2026" can be
// expected word for word.
ReportContent sampleReport() {
    ReportContent report;
    report.examLine = QStringLiteral("Untersuchung: G37");
    report.practiceName = QStringLiteral("Praxis Dr. Muster");
    report.practiceAddress = QStringLiteral("Hauptstr. 1\n12345 Stadt");
    report.date = QDate(2026, 3, 7);
    // Each name holds a line break, so the PDF test searches only for the part before it.
    const char* steps[] = {"Sehschärfe\nFerne", "Kontrast\nNähe", "Stereotest\nFerne", "Blendung\nFerne"};
    for (const char* step : steps) {
        SummaryRow row;
        row.step = QString::fromUtf8(step);
        row.glasses = QStringLiteral("keine");
        row.distance = QStringLiteral("6.00");
        // A result, the dash for no result and the unfinished text, with the same padding spaces
        // that summaryResult gives.
        row.eyes = {{QStringLiteral("Visus 1.00"), QStringLiteral(" - "), QStringLiteral(" unvollständig ")}};
        report.rows.append(row);
    }
    report.rows.append(SummaryRow{});  // the results step
    return report;
}

TEST(ReportPdf, PrintsEveryRowIntoThePdfTheSettingsName) {
#ifndef PDFTOTEXT
    // Skipping leaves the test here. Without it pdfText would return an empty string and every
    // text check below would fail.
    GTEST_SKIP() << "pdftotext is not installed";
#endif
    TestPlatform platform;
    const QString pdf = platform.folder().filePath(QStringLiteral("report.pdf"));
    platform.setSetting(QStringLiteral("printer/pdf"), pdf);
    // The file takes precedence over a queue.
    platform.setSetting(QStringLiteral("printer/queue"), QStringLiteral("no-such-queue"));
    QtReportPrinter printer(platform.folder());

    // Stops on failure, since there is nothing to read back unless the job was printed.
    ASSERT_EQ(printExamReport(sampleReport(), printer), ReportOutcome::Printed);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Untersuchung: G37"))) << text.toStdString();
    for (const char* step : {"Sehschärfe", "Kontrast", "Stereotest", "Blendung"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(step))) << step;
    EXPECT_TRUE(text.contains(QStringLiteral("Mirelta Prüfergebnis")));
    EXPECT_TRUE(text.contains(QStringLiteral("Datum: 07.03.2026")));
}

// Draws one word at a known height and measures where it lands in the file, which proves both the
// resolution and that y means the top of the text, not its baseline.
TEST(ReportPdf, TheCanvasPrintsAt300DpiWithTextsByTheirTop) {
#ifndef PDFTOTEXT
    GTEST_SKIP() << "pdftotext is not installed";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrinterChoice choice;
    choice.pdfPath = dir.filePath(QStringLiteral("top.pdf"));
    // The choice is passed in directly, so no settings take part here.
    std::unique_ptr<PrintCanvas> canvas = QtReportPrinter::open(choice);
    ASSERT_TRUE(canvas);
    // Only the concrete canvas gives access to the QPrinter, whose resolution and page layout are
    // needed below.
    auto* qt = dynamic_cast<QtPrintCanvas*>(canvas.get());
    ASSERT_TRUE(qt);
    EXPECT_EQ(qt->printer().resolution(), 300);
    ASSERT_TRUE(canvas->begin(QStringLiteral("test.pdf")));
    // A printable A4 or letter width at 300 dpi.
    EXPECT_GT(canvas->pageWidth(), 2200);
    // A4 is 210 mm, or 2480 pixels at 300 dpi, and letter 8.5 inches, or 2550. The lower bound
    // leaves room for the margins; a canvas at another common resolution such as 600 dpi would
    // fall outside.
    EXPECT_LT(canvas->pageWidth(), 2600);
    canvas->setFont(ReportFont{-55, 700});
    canvas->drawText(200, 1000, QStringLiteral("Oberkante"));
    // Height of the top margin in pixels. The canvas counts y from the printable area but
    // pdftotext from the edge of the sheet, so this is taken off again below.
    const int top = qt->printer().pageLayout().paintRectPixels(300).top();
    // The file is complete only once the job has ended, so this must come before pdfText.
    ASSERT_TRUE(canvas->end());

    // -bbox: each word with its box in points (1/72 inch) from the page's top.
    const QString html = pdfText(choice.pdfPath, {QStringLiteral("-bbox")});
    // Captures yMin from the tag directly around the word; [^>]* keeps the match from running on
    // into another tag.
    const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>Oberkante<"));
    const QRegularExpressionMatch match = word.match(html);
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    // Points become pixels, less the margin. With a margin of 100 pixels the word lies 1100 pixels
    // down, which is 264 points: 264 * 300 / 72 - 100 = 1000. The tolerance of 12 is far smaller
    // than the ascent of a 55 pixel font, so text placed by its baseline would fail.
    const double yMin = match.captured(1).toDouble() * 300.0 / 72.0 - top;
    // The word's box starts at the given top (not a whole ascent above it).
    EXPECT_NEAR(yMin, 1000.0, 12.0);
}

// The parent folders do not exist. A printer was chosen but its job fails, hence Aborted and not
// NoPrinter. No PDF is read, so this runs without pdftotext too.
TEST(ReportPdf, AFileThatCannotBeWrittenAborts) {
    TestPlatform platform;
    platform.setSetting(QStringLiteral("printer/pdf"), platform.folder().filePath(QStringLiteral("missing/dir/r.pdf")));
    QtReportPrinter printer(platform.folder());
    EXPECT_EQ(printExamReport(sampleReport(), printer), ReportOutcome::Aborted);
}

// A queue named in the settings is not replaced by the default printer: the outcome is NoPrinter
// even on a machine that has one.
TEST(ReportPdf, AQueueThatDoesNotExistIsNoPrinter) {
    TestPlatform platform;
    platform.setSetting(QStringLiteral("printer/queue"), QStringLiteral("mirelta-no-such-queue-4711"));
    QtReportPrinter printer(platform.folder());
    EXPECT_EQ(printExamReport(sampleReport(), printer), ReportOutcome::NoPrinter);
}

// Only the reading of the settings is checked: both values come through side by side, and no
// printer is opened, so nothing is written to the path. Without settings both are empty.
TEST(ReportPdf, TheSettingsChooseThePrinter) {
    TestPlatform platform;
    EXPECT_TRUE(PrinterChoice::fromSettings(platform.folder()).pdfPath.isEmpty());
    EXPECT_TRUE(PrinterChoice::fromSettings(platform.folder()).queue.isEmpty());
    platform.setSetting(QStringLiteral("printer/pdf"), QStringLiteral("/tmp/r.pdf"));
    platform.setSetting(QStringLiteral("printer/queue"), QStringLiteral("Deskjet"));
    const PrinterChoice choice = PrinterChoice::fromSettings(platform.folder());
    EXPECT_EQ(choice.pdfPath, QStringLiteral("/tmp/r.pdf"));
    EXPECT_EQ(choice.queue, QStringLiteral("Deskjet"));
}

// The outcome depends on the machine, so the test asks Qt for the default printer and checks the
// branch that applies.
TEST(ReportPdf, WithoutSettingsTheDefaultQueueOrNoPrinter) {
    TestPlatform platform;
    QtReportPrinter printer(platform.folder());
    std::unique_ptr<PrintCanvas> canvas = printer.open();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_FALSE(canvas);
    } else {
        ASSERT_TRUE(canvas);
        // A cast to a reference throws on a canvas of another type, which fails the test.
        EXPECT_EQ(dynamic_cast<QtPrintCanvas&>(*canvas).printer().printerName(),
                  QPrinterInfo::defaultPrinter().printerName());
    }
}

}  // namespace

namespace {

TEST(ReportPdf, ReportFontsBecomePixelSizesAndWeights) {
    QPrinter printer(QPrinter::HighResolution);
    // A fixed resolution keeps the font sizes independent of the printer's own default.
    printer.setResolution(300);
    // A negative height gives the em in pixels without its sign, so -55 becomes 55. Weight 0
    // leaves the choice open and comes out as normal, the same as 400.
    const struct {
        ReportFont font;
        int pixelSize;
        QFont::Weight weight;
    } cases[] = {
        {{-55, 700}, 55, QFont::Bold},
        {{-34, 0}, 34, QFont::Normal},
        {{-34, 700}, 34, QFont::Bold},
        // Weight 3: the lightest weight there is.
        {{-34, 3}, 34, QFont::Thin},
        {{-34, 400}, 34, QFont::Normal},
    };
    for (const auto& c : cases) {
        const QFont font = reportQFont(c.font, &printer);
        EXPECT_EQ(font.pixelSize(), c.pixelSize) << c.font.height << "/" << c.font.weight;
        EXPECT_EQ(font.weight(), c.weight) << c.font.height << "/" << c.font.weight;
    }
    // A positive height is the whole cell: the em is smaller.
    const QFont cell = reportQFont(ReportFont{60, 0}, &printer);
    // The ratio of cell to em depends on the installed font, so only a range is checked. With a
    // cell of 1.2 em, a height of 60 would give 50 pixels.
    EXPECT_LT(cell.pixelSize(), 60);
    EXPECT_GT(cell.pixelSize(), 30);
}

}  // namespace
