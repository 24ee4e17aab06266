#pragma once

#include <QDialog>

#include "ui_LoadGuiSmall.h"

class QProgressBar;

// The small "please wait" dialog shown while the summary is rebuilt.
class LoadGuiSmall : public QDialog {
    Q_OBJECT
public:
    // text is accepted for symmetry with LoadGui and not shown.
    explicit LoadGuiSmall(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, const QString& text = QString());

    // The form is public so that the main window reaches ui.pBSmall;
    // progressBar() names the same bar.
    Ui::LoadGuiSmallClass ui;
    QProgressBar* progressBar() const { return ui.pBSmall; }
};
