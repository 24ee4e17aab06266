#include "answerpanels/dog/DogTestStep.h"

#include "answerpanels/dog/DogTestGUI.h"
#include "answerpanels/pattern/PanelParts.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

DogTestStep::DogTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"Dog", 9, pattern::EnterBody::A, false, true}) {
    // Whatever eye the element names, its one panel serves both.
    if (auto* config = pattern::singlePanelConfig<DogConfigData>(stepData)) addGUI(new DogTestGUI(config), Eyes::Both);
}

const QIcon& DogTestStep::icon(bool done) {
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("Icon_DOG_test.png")),
                                    GuiImages::stepIcon(QStringLiteral("Icon_DOG_test_ok.png")));
    return icons.icon(done);
}

QString DogTestStep::name() { return tr("DOG"); }
