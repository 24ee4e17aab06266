#include "Notifier.h"

#include <QMessageBox>
#include <QPushButton>

Notifier::~Notifier() = default;

void MessageBoxNotifier::warning(QWidget* parent, const QString& title, const QString& text,
                                 const QString& buttonText) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.addButton(buttonText, QMessageBox::AcceptRole);
    box.exec();
}

void MessageBoxNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void RecordingNotifier::warning(QWidget* parent, const QString& title, const QString& text,
                                const QString& buttonText) {
    record({Notice::Kind::warning, title, text, buttonText, parent});
}

void RecordingNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    record({Notice::Kind::information, title, text, QString(), parent});
}

void RecordingNotifier::record(Notice notice) {
    notices_.append(notice);
    if (onNotice) onNotice(notices_.constLast());
}
