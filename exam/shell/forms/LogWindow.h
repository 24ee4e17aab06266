#pragma once

#include <QWidget>

class QPlainTextEdit;

// A read-only view of log lines, newest at the bottom.
class LogWindow : public QWidget {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* view() const { return textView; }

public slots:
    // Appends the entry and a line break, and scrolls to the last line.
    void slotAddLogEntry(QString entry);
    void clearText();

private:
    QPlainTextEdit* textView;
};
