/*
 * Keeps a print job as a list of calls, so that a test can check it without a printer. Each canvas
 * method appends one entry through add, stamped with the current page, and the setup can make
 * begin, newPage or end report failure. CanvasRecord then answers questions from that list.
 */
#include "RecordingPrinter.h"

// Replays the calls in order, so each text gets the font and background last set before it, also
// across a page change. The background starts as white.
QList<DrawnText> CanvasRecord::texts() const {
    QList<DrawnText> drawn;
    ReportFont font;
    QColor background(Qt::white);
    for (const CanvasCall& call : calls) {
        switch (call.kind) {
        case CanvasCall::Kind::font: font = call.font; break;
        case CanvasCall::Kind::background: background = call.colour; break;
        case CanvasCall::Kind::text:
            drawn.append({call.page, call.at.x(), call.at.y(), call.text, font, background});
            break;
        default: break;
        }
    }
    return drawn;
}

QList<QVector<QPoint>> CanvasRecord::polylines() const {
    QList<QVector<QPoint>> lines;
    for (const CanvasCall& call : calls)
        if (call.kind == CanvasCall::Kind::polyline) lines.append(call.points);
    return lines;
}

int CanvasRecord::count(CanvasCall::Kind kind) const {
    int n = 0;
    for (const CanvasCall& call : calls)
        if (call.kind == kind) ++n;
    return n;
}

// The reference points into the list and may dangle after the next append, so callers fill in
// their fields at once.
CanvasCall& RecordingCanvas::add(CanvasCall::Kind kind) {
    CanvasCall call{kind, page_, {}, {}, {}, {}, {}};
    record_.calls.append(call);
    return record_.calls.last();
}

bool RecordingCanvas::begin(const QString& documentName) {
    if (!setup_.failBegin) page_ = 1;
    add(CanvasCall::Kind::begin).text = documentName;
    return !setup_.failBegin;
}

bool RecordingCanvas::newPage() {
    // Counted before the entry is added: a break after page 1 is recorded with page 2, a failed
    // one still with page 1.
    if (!setup_.failNewPage) ++page_;
    add(CanvasCall::Kind::newPage);
    return !setup_.failNewPage;
}

bool RecordingCanvas::end() {
    add(CanvasCall::Kind::end);
    return !setup_.failEnd;
}

void RecordingCanvas::setFont(const ReportFont& font) { add(CanvasCall::Kind::font).font = font; }

void RecordingCanvas::setBackground(const QColor& colour) { add(CanvasCall::Kind::background).colour = colour; }

void RecordingCanvas::drawText(int x, int y, const QString& text) {
    CanvasCall& call = add(CanvasCall::Kind::text);
    call.at = QPoint(x, y);
    call.text = text;
}

void RecordingCanvas::drawPolyline(const QVector<QPoint>& points) { add(CanvasCall::Kind::polyline).points = points; }

std::unique_ptr<PrintCanvas> RecordingPrinter::open() {
    // Attempts without a printer count too.
    ++opens;
    if (!present) return nullptr;
    return std::make_unique<RecordingCanvas>(record, setup);
}
