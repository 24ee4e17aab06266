/*
 * Keeps a running log in a read-only text view that fills the widget. Each entry goes to the end
 * and the view scrolls down to it; the text grows until clearText() empties it.
 */
#include "shell/forms/LogWindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

LogWindow::LogWindow(QWidget* parent) : QWidget(parent), textView(new QPlainTextEdit(this)) {
    textView->setObjectName(QStringLiteral("logView"));
    textView->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textView);
}

QString LogWindow::text() const { return textView->toPlainText(); }

void LogWindow::slotAddLogEntry(QString entry) {
    // The user may have put the cursor elsewhere; entries always go last.
    textView->moveCursor(QTextCursor::End);
    // Read-only stops typing, not this call. Entries "a" and "b" make text() return "a\nb\n".
    textView->insertPlainText(entry + QLatin1Char('\n'));
    textView->moveCursor(QTextCursor::End);
    textView->ensureCursorVisible();
    textView->verticalScrollBar()->setValue(textView->verticalScrollBar()->maximum());
}

void LogWindow::clearText() { textView->clear(); }
