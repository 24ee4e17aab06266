#pragma once
// Message boxes written to a file instead of shown, one line each
// ("information|title|text" with line breaks as "\n"), for runs without an
// operator: the end-to-end test and the program tests set the environment
// variable MIRELTA_EXAM_NOTICE_LOG to the file.
#include <platform/Notifier.h>

#include <QString>

class NoticeLogNotifier final : public Notifier {
public:
    explicit NoticeLogNotifier(QString path) : path_(std::move(path)) {}
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;

    // The line written for a box.
    static QString line(const QString& kind, const QString& title, const QString& text);

private:
    void append(const QString& line) const;
    QString path_;
};
