/*
 * Builds the manually held Amsler test: an instruction panel plus one answer panel for each Amsler
 * element among the step's children. The constructor reads everything from the step element; the
 * titles later use the range stored there, and resultData tags the base class's element as an
 * Amsler one. Entering the step puts the device into a resting state first.
 */
#include "AmslerTestStep.h"

#include "AmslerTestGUI.h"
#include "ManualInstructions.h"

#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

AmslerTestStep::AmslerTestStep(StructureElement* stepData) : TestStep(7, 0, 1, 1) {
    manualTest = true;
    loadStepData(stepData);
    createInstructionPanel();
    const auto* step = dynamic_cast<const TestStepData*>(stepData);
    // The instruction panel already exists here, so a step whose element is of another type still
    // shows it, but gets no answer panels.
    if (!step) return;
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
    static const QIcon plain(QStringLiteral(":/guiImages/amsler.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/amsler_ok.png"));
    return done ? finished : plain;
}

QString AmslerTestStep::name() { return tr("Amsler"); }

QString AmslerTestStep::title() {
    if (stepRange == GlobalRanges::AllRanges) return name();
    // The line break splits the title into two lines of the summary's step cell; resultTitle keeps
    // name and range on one line instead.
    return name() + QStringLiteral("\n") + GlobalRanges::range(stepRange)->name;
}

QString AmslerTestStep::resultTitle() {
    if (stepRange == GlobalRanges::AllRanges) return name();
    return name() + QStringLiteral("                  -   ") + GlobalRanges::range(stepRange)->name;
}

StructureElement* AmslerTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(AmslerConfigData::tag());
    return data;
}

int AmslerTestStep::testType() { return 2; }

void AmslerTestStep::enter() {
    // Without a device link ZentraCom is null and only the base class's enter runs.
    if (ZentraCom) {
        ZentraCom->showScreensaver();
        ZentraCom->switchLights(false);
    }
    TestStep::enter();
}
