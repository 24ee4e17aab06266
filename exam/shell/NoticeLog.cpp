/*
 * Turns each message box into one escaped line and appends it to the file, which is opened and
 * closed anew for every box.
 */
#include "shell/NoticeLog.h"

#include <QDebug>
#include <QFile>

namespace {

QString escaped(QString text) {
    // Backslashes come first; done after the line breaks, this would double the backslash of each
    // "\n" just put in.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

}  // namespace

QString NoticeLogNotifier::line(const QString& kind, const QString& title, const QString& text) {
    return kind + QLatin1Char('|') + escaped(title) + QLatin1Char('|') + escaped(text);
}

void NoticeLogNotifier::warning(QWidget*, const QString& title, const QString& text, const QString&) {
    append(line(QStringLiteral("warning"), title, text));
}

void NoticeLogNotifier::information(QWidget*, const QString& title, const QString& text) {
    append(line(QStringLiteral("information"), title, text));
}

void NoticeLogNotifier::append(const QString& text) const {
    QFile file(path_);
    // On failure the box's line is dropped with a warning and the program runs on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning().noquote() << "notice log" << path_ << "cannot be written:" << file.errorString();
        return;
    }
    file.write(text.toUtf8() + '\n');
}
