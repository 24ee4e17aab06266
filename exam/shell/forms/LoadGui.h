#pragma once

#include <QDialog>
#include <QPixmap>

#include "ui_LoadGui.h"

class QProgressBar;

// The start-up splash: the logo, a line of what is happening and a progress
// bar that the main window advances while it connects and loads the exam.
class LoadGui : public QDialog {
    Q_OBJECT
public:
    explicit LoadGui(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, const QString& text = QString());

    // The main window drives the progress bar (ui.pbStatusbar) while it
    // loads; the form is public for that, and progressBar() names the bar.
    Ui::LoadGuiClass ui;
    QProgressBar* progressBar() const { return ui.pbStatusbar; }

private:
    QPixmap logo;  // shown by ui.label, freed with the dialog
};
