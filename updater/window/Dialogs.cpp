/*
 * Shows the tool's modal boxes with Qt widgets and turns their outcome into plain values. Each
 * call writes a log line and then blocks in exec() until the user closes the dialog. The log line
 * has to come first, since otherwise it would appear only after the answer.
 */
#include "pcupdater/window/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>

namespace pcupdater {

namespace {

// Every box the tool shows is in its log, so that whoever watches the log
// (a script, a test) knows what the user is asked.
void logShown(const char* kind, const QString& title, const QString& text) {
    // Line breaks become spaces, so a text of several lines stays one log entry; an empty text
    // also drops its colon.
    QString line = text.trimmed();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qInfo().noquote() << "[PcUpdater] " + QLatin1String(kind) + ": " + title +
                             (line.isEmpty() ? QString() : ": " + line);
}

}  // namespace

std::unique_ptr<QMessageBox> makeYesNoBox(QWidget* parent, const QString& title, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box->addButton(QCoreApplication::translate("pcupdater::Dialogs", "Ja"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QCoreApplication::translate("pcupdater::Dialogs", "Nein"), QMessageBox::NoRole);
    // Enter on the untouched box answers "Nein", so consent takes a deliberate choice.
    box->setDefaultButton(no);
    return box;
}

void QtDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    logShown("information", title, text);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    const std::unique_ptr<QMessageBox> box = makeYesNoBox(parent, title, text);
    logShown("question", title, text);
    box->exec();
    // exec() gives no usual result code for buttons added by role, so the clicked button's role
    // decides. No clicked button counts as "Nein".
    const QAbstractButton* clicked = box->clickedButton();
    return clicked != nullptr && box->buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::YesRole;
}

QString QtDialogs::chooseFolder(const QString& title) {
    QFileDialog dialog(nullptr, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setViewMode(QFileDialog::Detail);
    logShown("folder", title, QString());
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    // Directory mode yields a single folder, so the first entry is the choice.
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool QtDialogs::run(QDialog& dialog) {
    logShown("dialog", dialog.windowTitle(), QString());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pcupdater
