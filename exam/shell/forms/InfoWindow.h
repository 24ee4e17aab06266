#pragma once

#include <QDialog>

#include "ui_InfoWindow.h"

// The program's own frameless message box for the touch panel: a large
// text, an optional progress bar and the buttons the caller asks for.
// exec() returns QDialog::Accepted only for "Ja".
class InfoWindow : public QDialog {
    Q_OBJECT
public:
    InfoWindow();

    void setText(const QString& text);
    // Shows the buttons asked for, each with its separator line; with none
    // the whole button frame goes.
    void setButtons(bool ok, bool yes, bool no, bool cancel);
    void setStatusVisible(bool visible);

    // Public so that a caller can drive ui.pbStatus.
    Ui::InfoWindowGuiClass ui;

public slots:
    void slotButtonOK();
    void slotButtonYes();
    void slotButtonNo();
    void slotButtonCancel();
};
