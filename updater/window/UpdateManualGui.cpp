/*
 * Turns three check boxes into the five part flags of a cable update. The constructor fills the
 * form and each click re-evaluates the OK button. The flags stay all false until accept() writes
 * them.
 */
#include "pcupdater/window/UpdateManualGui.h"

#include <QFileInfo>

#include "ui_UpdateManualGui.h"

namespace pcupdater {

UpdateManualGui::UpdateManualGui(const QString& programFolder, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::UpdateManualGuiClass>()), dataFolder_(programFolder + kDataFolder) {
    ui->setupUi(this);
    setWindowTitle(tr("Mirelta Geräte Update"));
    ui->label->setText(tr("Bitte die zu aktualisierenden Bereiche wählen:"));
    ui->label_2->setText(tr(" Sehtestbilder"));
    ui->label_3->setText(tr(" Untersuchungsdefinitionen"));
    ui->label_5->setText(tr("Geräte-Software"));
    for (QCheckBox* box : {ui->cbImages, ui->cbTemplates, ui->cbDeviceSW})
        connect(box, &QCheckBox::clicked, this, &UpdateManualGui::updateParts);

    // One program file is enough to offer the box; accept() sorts out which ones are there.
    ui->cbDeviceSW->setEnabled(hasProgram(ControllerProgram) || hasProgram(ExamProgram) || hasProgram(MainProgram));
    updateParts();
}

UpdateManualGui::~UpdateManualGui() = default;

// Only for the three program parts: for the others programFile() is empty and the data folder
// itself would be tested.
bool UpdateManualGui::hasProgram(Part part) const { return QFileInfo::exists(dataFolder_ + programFile(part)); }

void UpdateManualGui::updateParts() {
    ui->okButton->setEnabled(ui->cbImages->isChecked() || ui->cbTemplates->isChecked() || ui->cbDeviceSW->isChecked());
}

void UpdateManualGui::accept() {
    parts_[TestImages] = ui->cbImages->isChecked();
    parts_[ExamTemplates] = ui->cbTemplates->isChecked();
    // The device software is every program present; no version is compared.
    const bool programs = ui->cbDeviceSW->isChecked();
    // Looked up again, as files may have changed since the dialog opened. With only /PLINTH.exe
    // present, a tick sets flag 4 and leaves 2 and 3 false.
    parts_[ControllerProgram] = programs && hasProgram(ControllerProgram);
    parts_[ExamProgram] = programs && hasProgram(ExamProgram);
    parts_[MainProgram] = programs && hasProgram(MainProgram);
    QDialog::accept();
}

}  // namespace pcupdater
