#pragma once
// The language dialog of the start: a list of the languages the Languages
// folder holds, "Deutsch" preselected.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class LanguageChangerGUIClass;
}

namespace pcupdater {

class LanguageChanger : public QDialog {
    Q_OBJECT

public:
    explicit LanguageChanger(const QString& programFolder, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~LanguageChanger() override;

    QString chosenLanguage() const { return language_; }
    Ui::LanguageChangerGUIClass& form() { return *ui; }

public slots:
    void slotLanguageChange();

private:
    std::unique_ptr<Ui::LanguageChangerGUIClass> ui;
    QString language_;
};

}  // namespace pcupdater
