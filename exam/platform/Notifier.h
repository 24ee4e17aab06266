#pragma once
// The modal message boxes the exam program raises while it runs. The
// program shows them and waits for the operator; tests put a recorder in
// their place, so that no test waits on a dialog.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

class Notifier {
public:
    virtual ~Notifier();
    // A warning box with one button of the given text.
    virtual void warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText) = 0;
    // An information box with the standard OK button.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
};

// QMessageBox, modal, waiting for the operator.
class MessageBoxNotifier final : public Notifier {
public:
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
};
