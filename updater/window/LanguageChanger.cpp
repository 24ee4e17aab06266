#include "pcupdater/window/LanguageChanger.h"

#include "pcupdater/window/Languages.h"
#include "ui_LanguageChanger.h"

namespace pcupdater {

LanguageChanger::LanguageChanger(const QString& programFolder, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui::LanguageChangerGUIClass>()), language_(kBuiltInLanguage) {
    ui->setupUi(this);
    // Connected before the items go in: the chosen language follows the
    // list from its first item on, and ends on the preselected one.
    connect(ui->cbLanguages, &QComboBox::currentIndexChanged, this, &LanguageChanger::slotLanguageChange);
    ui->cbLanguages->addItems(availableLanguages(programFolder));
    ui->cbLanguages->setCurrentIndex(ui->cbLanguages->findText(kBuiltInLanguage, Qt::MatchExactly));
}

LanguageChanger::~LanguageChanger() = default;

void LanguageChanger::slotLanguageChange() { language_ = ui->cbLanguages->currentText(); }

}  // namespace pcupdater
