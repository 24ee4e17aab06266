#pragma once
// The modal questions and boxes of the tool behind one narrow interface:
// the real one shows Qt's dialogs, tests answer from a script and record
// what was asked.
#include <QString>

#include <memory>

class QDialog;
class QMessageBox;
class QWidget;

namespace pcupdater {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An information box with an OK button.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with "Ja" and "Nein" ("Nein" the default); true for "Ja".
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // A directory dialog (detail view, directories only); empty when
    // cancelled.
    virtual QString chooseFolder(const QString& title) = 0;
    // Runs a dialog of the tool modally; true when it was accepted.
    virtual bool run(QDialog& dialog) = 0;
};

// Qt's own dialogs.
class QtDialogs : public Dialogs {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    QString chooseFolder(const QString& title) override;
    bool run(QDialog& dialog) override;
};

// The question box askYesNo shows (built apart, so that its buttons can be
// looked at without running it).
std::unique_ptr<QMessageBox> makeYesNoBox(QWidget* parent, const QString& title, const QString& text);

}  // namespace pcupdater
