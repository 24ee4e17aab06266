#include "answerpanels/dog/FusionsTestStep.h"

#include "answerpanels/dog/FusionsTestGUI.h"
#include "answerpanels/pattern/PanelParts.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

FusionsTestStep::FusionsTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"Fusions", 9, pattern::EnterBody::A, false, true}) {
    // Whatever eye the element names, its one panel serves both.
    if (auto* config = pattern::singlePanelConfig<FusionsConfigData>(stepData))
        addGUI(new FusionsTestGUI(config), Eyes::Both);
}

const QIcon& FusionsTestStep::icon(bool done) {
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("Icon_Fusionstest.png")),
                                    GuiImages::stepIcon(QStringLiteral("Icon_Fusionstest_ok.png")));
    return icons.icon(done);
}

QString FusionsTestStep::name() { return tr("Fusionstest"); }
