#include "answerpanels/dog/DuochromeTestStep.h"

#include "answerpanels/dog/DuochromeTestGUI.h"
#include "answerpanels/pattern/PanelParts.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

DuochromeTestStep::DuochromeTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"Duochrom", 9, pattern::EnterBody::A, false, false}) {
    // Whatever eye the element names, its one panel serves both.
    if (auto* config = pattern::singlePanelConfig<DuochromeConfigData>(stepData))
        addGUI(new DuochromeTestGUI(config), Eyes::Both);
}

const QIcon& DuochromeTestStep::icon(bool done) {
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("duochrome.png")),
                                    GuiImages::stepIcon(QStringLiteral("duochrome_ok.png")));
    return icons.icon(done);
}

QString DuochromeTestStep::name() { return tr("Duochrome"); }
