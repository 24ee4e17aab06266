#include "Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pcupdater {

std::unique_ptr<QMessageBox> makeYesNoBox(QWidget* parent, const QString& title, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box->addButton(QCoreApplication::translate("pcupdater::Dialogs", "Ja"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QCoreApplication::translate("pcupdater::Dialogs", "Nein"), QMessageBox::NoRole);
    box->setDefaultButton(no);
    return box;
}

void QtDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    const std::unique_ptr<QMessageBox> box = makeYesNoBox(parent, title, text);
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    return clicked != nullptr && box->buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::YesRole;
}

QString QtDialogs::chooseFolder(const QString& title) {
    QFileDialog dialog(nullptr, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool QtDialogs::run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

}  // namespace pcupdater
