#include "shell/report/ExamReport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

QString blanks(int count) { return QString(count, QLatin1Char(' ')); }

// A print job's name only; it is never taken as a file to write.
const QString kDocumentName = QStringLiteral("test.pdf");

const ReportFont kTitleFont{-55, 700};
const ReportFont kHeaderFont{-34, 0};
const ReportFont kLabelFont{-34, 700};
const ReportFont kRowFont{-34, 3};

const QColor kBannerBackground(220, 220, 220);
const QColor kTableBackground(255, 255, 255);

constexpr int kLeft = 200;
constexpr int kLineHeight = 45;
constexpr int kMaxCellLines = 3;
// Six address lines end above "Proband:" (y 690); a seventh would print
// over it.
constexpr int kMaxAddressLines = 6;
constexpr int kAddressLineHeight = 40;
// A continued table starts where the title does on the first page.
constexpr int kContinuedBannerTop = 208;
constexpr int kFirstBannerTop = 1050;

QStringList cellLines(const QString& text) { return text.split(QLatin1Char('\n')); }

// Draws the report on one canvas; every step of the job that the printer
// may refuse answers false.
class ReportDrawing {
public:
    ReportDrawing(const ReportContent& content, PrintCanvas& canvas)
        : content_(content),
          canvas_(canvas),
          width_(canvas.pageWidth() - 400),
          right_(canvas.pageWidth() - 200),
          columns_{{215, width_ * 19 / 100 + 205, width_ * 32 / 100 + 198, 1058, 1425, 1805}} {}

    bool draw() {
        if (!canvas_.begin(kDocumentName)) return failed("the document was refused");
        drawHead();
        drawTableHead(kFirstBannerTop);
        if (!drawRows()) return failed("a new page was refused");
        drawColumnBoxes();
        if (!canvas_.end()) return failed("the end of the document was refused");
        return true;
    }

private:
    static bool failed(const char* what) {
        qDebug().noquote() << "printExamReport:" << what;
        return false;
    }

    void text(int x, int y, const QString& text) {
        if (!text.isEmpty()) canvas_.drawText(x, y, text);
    }

    void box(int left, int top, int right, int bottom) {
        canvas_.drawPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    }

    void drawHead() {
        canvas_.setFont(kTitleFont);
        text(kLeft, 208, QCoreApplication::translate("ZentraLocal", "Mirelta Prüfergebnis"));

        canvas_.setFont(kHeaderFont);
        text(kLeft, 390, content_.practiceName);
        int y = 390;
        int printed = 0;
        for (const QString& line : content_.practiceAddress.split(QLatin1Char('\n'))) {
            if (line.isEmpty()) continue;
            if (printed == kMaxAddressLines) break;
            y += kAddressLineHeight;
            text(kLeft, y, line);
            ++printed;
        }

        canvas_.setFont(kLabelFont);
        text(kLeft, 690, QCoreApplication::translate("ZentraLocal", "Proband:"));
        text(1425, 690, QCoreApplication::translate("ZentraLocal", "Firma:"));
        text(kLeft, 900, content_.examLine);
        text(1425, 900,
             QCoreApplication::translate("ZentraLocal", "Datum: ") +
                 content_.date.toString(QStringLiteral("dd.MM.yyyy")));
    }

    // One text, its names spaced to stand over their columns.
    static QString columnHeader() {
        return QLatin1Char(' ') + QCoreApplication::translate("ZentraLocal", "Testschritt") + blanks(17) +
               QCoreApplication::translate("ZentraLocal", "Sehhilfe") + blanks(10) +
               QCoreApplication::translate("ZentraLocal", "Entfernung") + blanks(4) +
               QCoreApplication::translate("ZentraLocal", "Rechts") + blanks(22) +
               QCoreApplication::translate("ZentraLocal", "Links") + blanks(25) +
               QCoreApplication::translate("ZentraLocal", "Binokular") + blanks(21);
    }

    // The banner and the column header from `top`; the rows follow below.
    void drawTableHead(int top) {
        canvas_.setBackground(kBannerBackground);
        canvas_.setFont(kLabelFont);
        text(kLeft, top, blanks(71) + QCoreApplication::translate("ZentraLocal", "Zusammenfassung") + blanks(71));
        box(kLeft, top, right_, top + kLineHeight);
        canvas_.setBackground(kTableBackground);

        headerTop_ = top + kLineHeight;
        text(kLeft, headerTop_, columnHeader());
        box(kLeft, headerTop_, right_, headerTop_ + kLineHeight);

        canvas_.setFont(kRowFont);
        y_ = headerTop_ + kLineHeight;
        rowsOnPage_ = 0;
    }

    bool drawRows() {
        for (const SummaryRow& row : content_.rows) {
            const std::array<QStringList, 6> cells{{cellLines(row.step), cellLines(row.glasses),
                                                    cellLines(row.distance), cellLines(row.eyes[0]),
                                                    cellLines(row.eyes[1]), cellLines(row.eyes[2])}};
            // The results step has no title and so no row, nor has any
            // step whose title begins with an empty line.
            if (cells[0].constFirst().isEmpty()) continue;
            int lines = 1;
            for (const QStringList& cell : cells) lines = std::max(lines, std::min(kMaxCellLines, int(cell.size())));
            const int height = kLineHeight * lines;

            // A row that does not fit goes to a page of its own banner and
            // header; a row taller than a whole page is printed as it is.
            if (rowsOnPage_ > 0 && y_ + height > canvas_.pageHeight()) {
                drawColumnBoxes();
                if (!canvas_.newPage()) return false;
                drawTableHead(kContinuedBannerTop);
            }

            for (int line = 0; line < lines; ++line)
                for (std::size_t column = 0; column < cells.size(); ++column)
                    if (line < cells[column].size())
                        text(columns_[column], y_ + line * kLineHeight, cells[column][line]);
            box(kLeft, y_, right_, y_ + height);
            y_ += height;
            ++rowsOnPage_;
        }
        return true;
    }

    // The vertical separators of the columns, from the header to the last row.
    void drawColumnBoxes() {
        box(width_ * 19 / 100 + 195, headerTop_, width_ * 31 / 100 + 200, y_);
        box(width_ * 42 / 100 + 205, headerTop_, width_ * 61 / 100 + 198, y_);
        box(width_ * 80 / 100 + 200, headerTop_, right_, y_);
    }

    const ReportContent& content_;
    PrintCanvas& canvas_;
    const int width_;
    const int right_;
    const std::array<int, 6> columns_;
    int headerTop_ = 0;
    int y_ = 0;
    int rowsOnPage_ = 0;
};

}  // namespace

ReportOutcome printExamReport(const ReportContent& content, ReportPrinter& printer) {
    const std::unique_ptr<PrintCanvas> canvas = printer.open();
    if (!canvas) {
        qDebug().noquote() << "printExamReport: no printer";
        return ReportOutcome::NoPrinter;
    }
    return ReportDrawing(content, *canvas).draw() ? ReportOutcome::Printed : ReportOutcome::Aborted;
}
