#pragma once
// The report printer on Linux: a QPrinter at 300 dpi (high resolution), so
// that the report's device units are printer pixels as on the device.
//
// Which printer, from the program's Settings.ini, read afresh on every
// print:
//   printer/pdf    a PDF file to write the report to (takes precedence);
//   printer/queue  the name of a CUPS queue;
// with neither, the default CUPS queue. No such queue, or no default one,
// is "no printer": open() gives null.
#include "platform/ProgramFolder.h"
#include "platform/ReportPrinter.h"

#include <QFont>

class QPainter;
class QPrinter;

struct PrinterChoice {
    QString pdfPath;  // empty: print to a queue
    QString queue;    // empty: the default queue

    static PrinterChoice fromSettings(const ProgramFolder& folder);
};

class QtReportPrinter final : public ReportPrinter {
public:
    explicit QtReportPrinter(const ProgramFolder& folder) : folder_(folder) {}

    std::unique_ptr<PrintCanvas> open() override;
    // The same for a given choice (what open() does with the settings').
    static std::unique_ptr<PrintCanvas> open(const PrinterChoice& choice);

private:
    const ProgramFolder& folder_;
};

// The font a ReportFont asks for, on a device of that resolution.
QFont reportQFont(const ReportFont& font, const class QPaintDevice* device);

// A canvas on a QPrinter it owns.
class QtPrintCanvas final : public PrintCanvas {
public:
    explicit QtPrintCanvas(std::unique_ptr<QPrinter> printer);
    ~QtPrintCanvas() override;

    bool begin(const QString& documentName) override;
    int pageWidth() const override;
    int pageHeight() const override;
    bool newPage() override;
    bool end() override;
    void setFont(const ReportFont& font) override;
    void setBackground(const QColor& colour) override;
    void drawText(int x, int y, const QString& text) override;
    void drawPolyline(const QVector<QPoint>& points) override;

    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};
