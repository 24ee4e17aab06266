#include "PlateSetTestStep.h"

#include "amsler/ManualInstructions.h"
#include "framework/steps/TestGUI.h"

#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

PlateSetTestStep::PlateSetTestStep(StructureElement* stepData, PlateSetStepDesign design)
    : TestStep(7, 0, 1, 1), design(std::move(design)) {
    loadStepData(stepData);
    ManualInstructions::addTo(*this, this->design.instructionTitle, this->design.instruction, {430, false});
    manualTest = true;
    const auto* step = dynamic_cast<const TestStepData*>(stepData);
    if (!step) return;
    stepRange = step->range();
    for (int i = 0; i < stepData->childCount(); ++i) {
        StructureElement* child = stepData->child(i);
        const auto* config = dynamic_cast<const ConfigData*>(child);
        TestGUI* panel = config ? this->design.newPanel(child) : nullptr;
        // The eye as written: an element without one stays without one.
        if (panel) addGUI(panel, config->eyeMode());
    }
}

QString PlateSetTestStep::name() { return design.name; }

QString PlateSetTestStep::title() {
    if (stepRange == GlobalRanges::AllRanges) return name();
    return name() + QStringLiteral("\n") + GlobalRanges::range(stepRange)->name;
}

QString PlateSetTestStep::resultTitle() {
    if (stepRange == GlobalRanges::AllRanges) return name();
    return name() + design.resultSeparator + GlobalRanges::range(stepRange)->name;
}

StructureElement* PlateSetTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(design.typ);
    return data;
}

int PlateSetTestStep::testType() { return design.testType; }

void PlateSetTestStep::enter() {
    if (ZentraCom) {
        ZentraCom->showScreensaver();
        ZentraCom->switchLights(false);
    }
    TestStep::enter();
}
