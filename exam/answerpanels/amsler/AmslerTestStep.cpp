/*
 * Turns the template element of an Amsler step into a step with an instruction on top and one
 * answer panel per AmslerConfigData child. The panels do the grading; this class only supplies
 * them with their stored element and eye, and gives the step its icons and titles.
 */
#include "answerpanels/amsler/AmslerTestStep.h"

#include "answerpanels/amsler/AmslerTestGUI.h"
#include "answerpanels/amsler/ManualInstructions.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

AmslerTestStep::AmslerTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"AmslerK", 2, pattern::EnterBody::B, true}) {
    // Comes before the type check, so the instruction is shown even when the element is no
    // TestStepData and no panel follows.
    createInstructionPanel();
    const auto* step = dynamic_cast<const TestStepData*>(stepData);
    if (!step) return;
    // Without this the range stays NoRange, the value the header gives it.
    stepRange = step->range();
    for (int i = 0; i < stepData->childCount(); ++i) {
        auto* config = dynamic_cast<AmslerConfigData*>(stepData->child(i));
        if (!config) continue;
        // The eye as written: an element without one stays without one.
        addGUI(new AmslerTestGUI(config), config->eyeMode());
    }
}

void AmslerTestStep::createInstructionPanel() {
    const QString text =
        tr("Bitte halten Sie dem Probanden den Amsler-Test in einem Abstand von 40cm vor das jeweilige Auge!") +
        QStringLiteral("\n");
    ManualInstructions::addTo(*this, tr("Anweisung für manuellen Test"), text, {510, true});
}

const QIcon& AmslerTestStep::icon(bool done) {
    // Static, so the two pictures are fetched on the first call and shared by every step of this
    // class.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("amsler.png")),
                                    GuiImages::stepIcon(QStringLiteral("amsler_ok.png")));
    return icons.icon(done);
}

QString AmslerTestStep::name() { return tr("Amsler"); }

// No blank before the line break, unlike the other steps' titles.
QString AmslerTestStep::title() { return pattern::rangedTitle(name(), stepRange, QStringLiteral("\n")); }

QString AmslerTestStep::resultTitle() {
    return pattern::rangedTitle(name(), stepRange, QStringLiteral("                  -   "));
}
