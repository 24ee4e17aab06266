#pragma once
// The default font of the Qt programs, decided in one place: the forms name
// "Arial", and every widget without a family of its own (labels with only
// a point size, message boxes, list entries) is drawn in it too, so that a
// text measured against its room in one widget measures the same in the
// next. On Debian, fontconfig answers "Arial" with Liberation Sans
// (fonts-liberation2), which has Arial's metrics.
class QFont;

namespace appfont {

// The family and size every widget starts from.
QFont defaultFont();

// Makes defaultFont() the application's font; called by each program
// right after its QApplication exists (and by the tests that measure
// texts, before they build a widget).
void install();

}  // namespace appfont
