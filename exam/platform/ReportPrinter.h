#pragma once
// The printer the exam report is drawn on, in the printer's device units
// (x to the right, y downwards from the top-left of the printable area).
// The real backend is a QPrinter at 300 dpi (a CUPS queue or a PDF file);
// tests record every call.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QVector>
#include <memory>

// A font as the report asks for it: a character height in device units and a
// weight (0 no preference, 700 bold; other values are taken as they are).
struct ReportFont {
    int height = 0;
    int weight = 0;
    bool operator==(const ReportFont& o) const { return height == o.height && weight == o.weight; }
};

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;
    // Starts the document; false when the printer refuses it.
    virtual bool begin(const QString& documentName) = 0;
    // The printable area in device units.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual bool newPage() = 0;
    virtual bool end() = 0;
    virtual void setFont(const ReportFont& font) = 0;
    // Fills each text's cell with this colour (opaque background).
    virtual void setBackground(const QColor& colour) = 0;
    // `text`'s top-left corner at (x, y).
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawPolyline(const QVector<QPoint>& points) = 0;
};

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // A canvas on the configured printer, or null when there is no printer.
    virtual std::unique_ptr<PrintCanvas> open() = 0;
};
