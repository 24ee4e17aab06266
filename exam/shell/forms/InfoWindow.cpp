/*
 * Ends the dialog through four button slots, of which only the one for "Ja" accepts it. The
 * progress bar starts hidden, and callers set text, buttons and bar before exec().
 */
#include "shell/forms/InfoWindow.h"

// No WA_PaintOnScreen: on Qt 6 it blanks the dialog.
InfoWindow::InfoWindow() : QDialog(nullptr) {
    ui.setupUi(this);
    connect(ui.pbOk, &QPushButton::clicked, this, &InfoWindow::slotButtonOK);
    connect(ui.pbYes, &QPushButton::clicked, this, &InfoWindow::slotButtonYes);
    connect(ui.pbNo, &QPushButton::clicked, this, &InfoWindow::slotButtonNo);
    connect(ui.pbCancel, &QPushButton::clicked, this, &InfoWindow::slotButtonCancel);
    ui.pbStatus->hide();
    // setWindowFlags() replaces the whole set of flags and hides a window already on screen, so it
    // belongs here, before the first show.
    setWindowFlags(Qt::FramelessWindowHint);
}

void InfoWindow::setText(const QString& text) { ui.lbMiddleInfo->setText(text); }

void InfoWindow::setButtons(bool ok, bool yes, bool no, bool cancel) {
    ui.pbOk->setVisible(ok);
    ui.pbYes->setVisible(yes);
    // This line follows yes alone, so asking for no without yes shows the button without it.
    ui.qlYesNo->setVisible(yes);
    ui.pbNo->setVisible(no);
    ui.pbCancel->setVisible(cancel);
    ui.qlCancel->setVisible(cancel);
    ui.qfButtons->setVisible(ok || yes || no || cancel);
}

void InfoWindow::setStatusVisible(bool visible) { ui.pbStatus->setVisible(visible); }

// "OK" and "Abbrechen" close the dialog, which ends it rejected like "Nein".
void InfoWindow::slotButtonOK() { close(); }
void InfoWindow::slotButtonYes() { accept(); }
void InfoWindow::slotButtonNo() { reject(); }
void InfoWindow::slotButtonCancel() { close(); }
