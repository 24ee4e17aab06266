#include "shell/forms/LoadGuiSmall.h"

// No WA_PaintOnScreen: on Qt 6 it blanks the dialog (see LoadGui).
LoadGuiSmall::LoadGuiSmall(QWidget* parent, Qt::WindowFlags flags, const QString& /*text*/) : QDialog(parent, flags) {
    ui.setupUi(this);
}
