/*
 * Shows each message in a modal QMessageBox and returns once the operator has closed it.
 */
#include "platform/Notifier.h"

#include <QMessageBox>
#include <QPushButton>

Notifier::~Notifier() = default;

void MessageBoxNotifier::warning(QWidget* parent, const QString& title, const QString& text,
                                 const QString& buttonText) {
    // NoButton adds no standard button, so the one with the caller's text stands alone.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.addButton(buttonText, QMessageBox::AcceptRole);
    box.exec();
}

void MessageBoxNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}
