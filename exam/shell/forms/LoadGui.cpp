#include "shell/forms/LoadGui.h"

#include "framework/images/GuiImages.h"

// Qt 4 on the device painted these dialogs straight onto the screen
// (WA_PaintOnScreen); on Qt 6 that attribute blanks the widgets, so it is
// left out.
LoadGui::LoadGui(QWidget* parent, Qt::WindowFlags flags, const QString& text)
    : QDialog(parent, flags), logo(GuiImages::path(QStringLiteral("Corlane_logo.png"))) {
    ui.setupUi(this);
    ui.lbInfo->setText(text);
    ui.label->setPixmap(logo);
    ui.lbInfo->setText(tr("Untersuchung wird geladen") + QStringLiteral("..."));
}
