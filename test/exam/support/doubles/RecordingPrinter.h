#pragma once
// The printer seam for tests: a canvas that records every call with its
// coordinates, on a page of a chosen size, and that can be made to refuse
// the document, a new page or the end.
#include "platform/ReportPrinter.h"

#include <QList>

struct CanvasCall {
    enum class Kind { begin, newPage, end, font, background, text, polyline };
    Kind kind;
    int page = 0;  // counted from 1 once begun
    QString text;  // begin: the document name
    QPoint at;     // text: the top-left corner
    ReportFont font;
    QColor colour;
    QVector<QPoint> points;
};

// A text as it was drawn, with what was in effect for it.
struct DrawnText {
    int page;
    int x;
    int y;
    QString text;
    ReportFont font;
    QColor background;
};

struct CanvasSetup {
    int pageWidth = 2400;
    int pageHeight = 3300;
    bool failBegin = false;
    bool failNewPage = false;
    bool failEnd = false;
};

class CanvasRecord {
public:
    QList<CanvasCall> calls;

    QList<DrawnText> texts() const;
    QList<QVector<QPoint>> polylines() const;
    int count(CanvasCall::Kind kind) const;
};

class RecordingCanvas final : public PrintCanvas {
public:
    RecordingCanvas(CanvasRecord& record, CanvasSetup setup) : record_(record), setup_(setup) {}

    bool begin(const QString& documentName) override;
    int pageWidth() const override { return setup_.pageWidth; }
    int pageHeight() const override { return setup_.pageHeight; }
    bool newPage() override;
    bool end() override;
    void setFont(const ReportFont& font) override;
    void setBackground(const QColor& colour) override;
    void drawText(int x, int y, const QString& text) override;
    void drawPolyline(const QVector<QPoint>& points) override;

private:
    CanvasCall& add(CanvasCall::Kind kind);

    CanvasRecord& record_;
    CanvasSetup setup_;
    int page_ = 0;
};

// Hands out recording canvases that all write into one record, or none
// ("no printer").
class RecordingPrinter final : public ReportPrinter {
public:
    explicit RecordingPrinter(CanvasSetup setup = {}, bool present = true) : setup(setup), present(present) {}

    std::unique_ptr<PrintCanvas> open() override;

    CanvasSetup setup;
    bool present;
    int opens = 0;
    CanvasRecord record;
};
