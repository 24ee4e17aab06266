/*
 * Sets up a manual plate set step: first the instructions, then a panel for each child element
 * that the design's factory accepts. The titles join the design's name with the range taken from
 * the step data.
 */
#include "answerpanels/plates/PlateSetTestStep.h"

#include "answerpanels/amsler/ManualInstructions.h"
#include "framework/steps/TestGUI.h"
#include "answerpanels/pattern/StepTitles.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

// The base is initialised before the member, so typ and testType are read before the design is
// moved; the body then needs this->design.
PlateSetTestStep::PlateSetTestStep(StructureElement* stepData, PlateSetStepDesign design)
    : AnswerStep(stepData, {design.typ, design.testType, pattern::EnterBody::B, true}), design(std::move(design)) {
    ManualInstructions::addTo(*this, this->design.instructionTitle, this->design.instruction, {430, false});
    const auto* step = dynamic_cast<const TestStepData*>(stepData);
    // Without proper step data the instructions are still there, but no answer panels are added
    // and stepRange stays NoRange.
    if (!step) return;
    stepRange = step->range();
    for (int i = 0; i < stepData->childCount(); ++i) {
        StructureElement* child = stepData->child(i);
        const auto* config = dynamic_cast<const ConfigData*>(child);
        // The factory is asked only about configuration elements, because the eye is read from
        // that class.
        TestGUI* panel = config ? this->design.newPanel(child) : nullptr;
        // The eye as written: an element without one stays without one.
        if (panel) addGUI(panel, config->eyeMode());
    }
}

QString PlateSetTestStep::name() { return design.name; }

// No blank before the line break, unlike the other steps' titles.
QString PlateSetTestStep::title() { return pattern::rangedTitle(name(), stepRange, QStringLiteral("\n")); }

QString PlateSetTestStep::resultTitle() { return pattern::rangedTitle(name(), stepRange, design.resultSeparator); }
