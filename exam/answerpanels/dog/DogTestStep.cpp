#include "DogTestStep.h"

#include "DogTestGUI.h"
#include "pattern/PanelParts.h"
#include "pattern/StepIcons.h"

#include <Eyes.h>
#include <TestConfigElements.h>

DogTestStep::DogTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"Dog", 9, pattern::EnterBody::A, false, true}) {
    // Whatever eye the element names, its one panel serves both.
    if (auto* config = pattern::singlePanelConfig<DogConfigData>(stepData)) addGUI(new DogTestGUI(config), Eyes::Both);
}

const QIcon& DogTestStep::icon(bool done) {
    static pattern::StepIcons icons(QStringLiteral(":/guiImages/Icon_DOG_test.png"),
                                    QStringLiteral(":/guiImages/Icon_DOG_test_ok.png"));
    return icons.icon(done);
}

QString DogTestStep::name() { return tr("DOG"); }
