#include "answerpanels/dog/DogTestGUI.h"

#include "answerpanels/dog/PictureWidgets.h"
#include "answerpanels/pattern/PanelParts.h"

#include "framework/images/GuiImages.h"

#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

namespace {

QLabel* hint(const QString& resource, int width, int height) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    label->setFixedSize(width, height);
    return label;
}

}  // namespace

DogTestGUI::DogTestGUI(DogConfigData* config)
    : ChoicePanel(tr("Prüfen Sie ob der Proband die Buchstaben \"DOG\" korrekt erkennt."), new DogWidget,
                  {130, 130, false, 10}, NoAnswer, tr("unvollständig")) {
    yesBox = addChoice(tr("Ja"), Yes, Passed, tr("regelrecht"));
    convergingBox = addChoice(tr("Nein - Zusammenlaufend"), Converging, Failed, tr("nicht regelrecht"));
    divergingBox = addChoice(tr("Nein - Auseinanderlaufend"), Diverging, Failed, tr("nicht regelrecht"));
    for (QCheckBox* box : {yesBox, convergingBox, divergingBox}) box->setMinimumWidth(100);
    yesBox->setFixedWidth(120);
    convergingHint = hint(GuiImages::path(QStringLiteral("DOGtest_Zusammenlaufen.png")), 85, 30);
    divergingHint = hint(GuiImages::path(QStringLiteral("DOGtest_Auseinanderlaufen.png")), 130, 30);

    auto* answers = new QGridLayout;
    answers->addItem(new QSpacerItem(50, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0);
    answers->addWidget(yesBox, 0, 1);
    answers->addWidget(convergingBox, 1, 1);
    answers->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 2);
    answers->addWidget(convergingHint, 1, 3);
    answers->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 4);
    answers->addWidget(divergingBox, 2, 1);
    answers->addWidget(divergingHint, 2, 3);
    answers->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 2, 4);
    finish(answers, config ? config->testOK() : NoAnswer);
}

DogWidget* DogTestGUI::dogWidget() const { return static_cast<DogWidget*>(picture); }

StructureElement* DogTestGUI::resultData(int eye) { return storedAnswer<DogConfigData>(eye); }

void DogTestGUI::enter() { pattern::sendPanelPicture(*this, QStringLiteral("DOG_test.png")); }
