#include "answerpanels/dog/FusionsTestGUI.h"

#include "answerpanels/dog/PictureWidgets.h"
#include "answerpanels/dog/TwoAnswers.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/TestConfigElements.h"

#include <QBoxLayout>
#include <QCheckBox>

FusionsTestGUI::FusionsTestGUI(FusionsConfigData* config)
    : ChoicePanel(tr("Prüfen Sie ob der Proband die beiden Striche vertikal untereinander wahrnimmt."),
                  new FusionsWidget, {100, 100, false, 20}, -1, tr("unvollständig")) {
    yesBox = addChoice(tr("Ja"), 1, Passed, tr("regelrecht"));
    noBox = addChoice(tr("Nein"), 0, Failed, tr("nicht regelrecht"));
    finish(dog::twoAnswerRow(yesBox, noBox, 100), config ? config->testOK() : -1);
}

FusionsWidget* FusionsTestGUI::fusionsWidget() const { return static_cast<FusionsWidget*>(picture); }

StructureElement* FusionsTestGUI::resultData(int eye) { return storedAnswer<FusionsConfigData>(eye); }

void FusionsTestGUI::enter() { pattern::sendPanelPicture(*this, QStringLiteral("Fusions_test.png")); }
