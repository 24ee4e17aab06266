#pragma once
// The manual choice of a cable update's parts: test images, exam
// definitions and the device software (the three programs together).
#include <QDialog>
#include <QString>

#include <memory>

#include "pcupdater/window/UpdateParts.h"

namespace Ui {
class UpdateManualGuiClass;
}

namespace pcupdater {

class UpdateManualGui : public QDialog {
    Q_OBJECT

public:
    // programFolder: where the update data folder lies.
    explicit UpdateManualGui(const QString& programFolder, QWidget* parent = nullptr);
    ~UpdateManualGui() override;

    // The parts chosen, valid once the dialog was accepted.
    const PartFlags& parts() const { return parts_; }
    Ui::UpdateManualGuiClass& form() { return *ui; }

public slots:
    void accept() override;
    void updateParts();

private:
    bool hasProgram(Part part) const;

    std::unique_ptr<Ui::UpdateManualGuiClass> ui;
    QString dataFolder_;
    PartFlags parts_{};
};

}  // namespace pcupdater
