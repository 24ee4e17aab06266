#include "answerpanels/dog/DuochromeTestGUI.h"

#include "answerpanels/dog/PictureWidgets.h"
#include "answerpanels/dog/TwoAnswers.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/TestConfigElements.h"

#include <QBoxLayout>
#include <QCheckBox>

DuochromeTestGUI::DuochromeTestGUI(DuochromeConfigData* config)
    : ChoicePanel(tr("Prüfen Sie ob der Proband die kleineren Kreise im grünen oder roten Rechteck schärfer "
                     "wahrnimmt."),
                  new DuochromeWidget, {90, 100, true, 20}, -1, tr("unvollständig")) {
    greenBox = addChoice(tr("grüne Kreise schärfer"), 1, Passed, tr("regelrecht"));
    redBox = addChoice(tr("rote Kreise schärfer"), 0, Failed, tr("nicht regelrecht"));
    QBoxLayout* answers = dog::twoAnswerRow(greenBox, redBox, 50);
    // The French answers are longer than the row.
    if (pattern::frenchLayout()) {
        for (QCheckBox* box : {greenBox, redBox}) {
            QFont font = box->font();
            font.setPointSize(font.pointSize() - 2);
            box->setFont(font);
        }
    }
    finish(answers, config ? config->testOK() : -1);
}

DuochromeWidget* DuochromeTestGUI::duochromeWidget() const { return static_cast<DuochromeWidget*>(picture); }

StructureElement* DuochromeTestGUI::resultData(int eye) { return storedAnswer<DuochromeConfigData>(eye); }

void DuochromeTestGUI::enter() { pattern::sendPanelPicture(*this, QStringLiteral("Duochrome_test.png")); }
