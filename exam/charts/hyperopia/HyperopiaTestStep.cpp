/*
 * Turns the step's data into one HyperopiaTestGUI per eye chart, then supplies titles and icons
 * and passes dioptre questions on to the current panel.
 */
#include "charts/hyperopia/HyperopiaTestStep.h"

#include "framework/steps/ChartSteps.h"
#include "framework/images/GuiImages.h"

#include "charts/hyperopia/HyperopiaTestGUI.h"

#include "model/Eyes.h"
#include "model/GlobalRanges.h"
#include "model/TestConfigElements.h"

HyperopiaTestStep::HyperopiaTestStep(StructureElement* stepData)
    : ChartStep({"HyperopieK", 4, "             -   ", false, true}) {
    visusButtons = true;
    loadStepData(stepData);
    if (!stepData) return;
    // Text that is not a number reads as 0, the value stepRange also keeps when there is no step
    // data.
    stepRange = stepData->attributeText(QStringLiteral("Bereich")).toInt();
    charts::forEachEyeChart<HyperopiaConfigData>(
        stepData, [this](HyperopiaConfigData* source, int eye) { addGUI(new HyperopiaTestGUI(source, this), eye); });
}

const QIcon& HyperopiaTestStep::icon(bool done) {
    // Loaded at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QIcon plain(GuiImages::stepIcon(QStringLiteral("hyperopia.png")));
    static const QIcon finished(GuiImages::stepIcon(QStringLiteral("hyperopia_ok.png")));
    return done ? finished : plain;
}

QString HyperopiaTestStep::name() { return tr("Hyperopie"); }

// The range name goes on a second line; for all ranges, or when GlobalRanges returns null, the
// bare name is used.
QString HyperopiaTestStep::title() {
    const DistanceRange* range = GlobalRanges::range(stepRange);
    if (stepRange == GlobalRanges::AllRanges || !range) return name();
    return name() + QStringLiteral("\n") + range->name;
}

void HyperopiaTestStep::enter() {
    // The panel's sub-step positions the display.
    panelMovesDisplay = true;
    ChartStep::enter();
}

// Without a current panel the answer is a null string.
QString HyperopiaTestStep::getNextDPT() { return currentPanel ? currentPanel->getNextDPT() : QString(); }

QString HyperopiaTestStep::getPrevDPT() { return currentPanel ? currentPanel->getPrevDPT() : QString(); }
