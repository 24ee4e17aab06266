#include "platform/QtReportPrinter.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdlib>

namespace {

constexpr int kResolutionDpi = 300;

}  // namespace

PrinterChoice PrinterChoice::fromSettings(const ProgramFolder& folder) {
    PrinterChoice choice;
    choice.pdfPath = folder.setting(QStringLiteral("printer/pdf"), QString()).toString();
    choice.queue = folder.setting(QStringLiteral("printer/queue"), QString()).toString();
    return choice;
}

std::unique_ptr<PrintCanvas> QtReportPrinter::open() { return open(PrinterChoice::fromSettings(folder_)); }

std::unique_ptr<PrintCanvas> QtReportPrinter::open(const PrinterChoice& choice) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!choice.pdfPath.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(choice.pdfPath);
    } else {
        const QPrinterInfo info =
            choice.queue.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(choice.queue);
        if (info.isNull()) {
            qDebug().noquote() << "QtReportPrinter: no printer"
                               << (choice.queue.isEmpty() ? QStringLiteral("(no default queue)") : choice.queue);
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
    printer->setResolution(kResolutionDpi);
    return std::make_unique<QtPrintCanvas>(std::move(printer));
}

QFont reportQFont(const ReportFont& font, const QPaintDevice* device) {
    QFont qfont;
    if (font.height < 0) {
        // A character height: the em square, as the pixel size is.
        qfont.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // A cell height (ascent and descent together): scale the em to fit.
        qfont.setPixelSize(font.height);
        const qreal cell = QFontMetricsF(qfont, device).height();
        if (cell > 0) qfont.setPixelSize(qMax(1, qRound(font.height * font.height / cell)));
    }
    if (font.weight == 0) {
        qfont.setWeight(QFont::Normal);
    } else if (font.weight < QFont::Thin) {
        // The row font's weight 3 lies below every named weight: it becomes
        // the lightest one (Thin), not Normal, so that it still asks for the
        // lightest face the family has, as the number does -- a family with
        // light faces (DejaVu Sans: ExtraLight) prints the rows light, one
        // without them in its regular face.
        qfont.setWeight(QFont::Thin);
    } else {
        qfont.setWeight(static_cast<QFont::Weight>(qMin(font.weight, 1000)));
    }
    return qfont;
}

QtPrintCanvas::QtPrintCanvas(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrintCanvas::~QtPrintCanvas() {
    // A report given up half-way: the job is cancelled, not half printed.
    if (painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
}

bool QtPrintCanvas::begin(const QString& documentName) {
    printer_->setDocName(documentName);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        qDebug().noquote() << "QtPrintCanvas: the printer refused the document" << printer_->printerName()
                           << printer_->outputFileName();
        painter_.reset();
        return false;
    }
    painter_->setBackgroundMode(Qt::OpaqueMode);
    painter_->setBackground(QBrush(Qt::white));
    painter_->setPen(QPen(Qt::black, 1));
    return true;
}

int QtPrintCanvas::pageWidth() const { return printer_->width(); }

int QtPrintCanvas::pageHeight() const { return printer_->height(); }

bool QtPrintCanvas::newPage() { return painter_ && printer_->newPage(); }

bool QtPrintCanvas::end() {
    if (!painter_) return false;
    const bool ended = painter_->end();
    painter_.reset();
    return ended && printer_->printerState() != QPrinter::Error;
}

void QtPrintCanvas::setFont(const ReportFont& font) {
    if (painter_) painter_->setFont(reportQFont(font, printer_.get()));
}

void QtPrintCanvas::setBackground(const QColor& colour) {
    if (painter_) painter_->setBackground(QBrush(colour));
}

void QtPrintCanvas::drawText(int x, int y, const QString& text) {
    // QPainter places text on its baseline; the report gives the top.
    if (painter_) painter_->drawText(QPointF(x, y + painter_->fontMetrics().ascent()), text);
}

void QtPrintCanvas::drawPolyline(const QVector<QPoint>& points) {
    if (painter_) painter_->drawPolyline(points.constData(), static_cast<int>(points.size()));
}
