/*
 * Reads the quotas and the visus limit from the step element, builds the acuity panels from its
 * eye charts and writes the same limits into the result. The panels receive the address of the
 * step's quotas but a copy of visusLimit, so the limit must be read before they are built.
 */
#include "charts/acuity/AcuityTestStep.h"

#include "charts/acuity/AcuityTestGUI.h"
#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"
#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/GlobalRanges.h"
#include "model/TestConfigElements.h"

// The shape leaves glareRing and keepOccluder at false, so entering this step switches the ring
// off.
AcuityTestStep::AcuityTestStep(StructureElement* stepData) : ChartStep({"SehschaerfeK", 1, "          -   "}) {
    loadStepData(stepData);
    visusButtons = true;
    if (!stepData) return;
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag()))) {
        // Text that is not a number gives 0, which no recognised visus falls below. Without a
        // limits element the limit stays at -1, which turns the grading against it off.
        visusLimit = limits->attributeText(QStringLiteral("VLim")).toDouble();
        quotas = charts::readQuotas(*limits, QStringLiteral("Vis"));
    }
    charts::forEachEyeChart<AcuityConfigData>(stepData, [this](AcuityConfigData* source, int eye) {
        addGUI(new AcuityTestGUI(source, &quotas, visusLimit), eye);
    });
}

const QIcon& AcuityTestStep::icon(bool done) {
    // Loaded at the first call and shared by all steps of this class.
    static const QIcon plain(GuiImages::stepIcon(QStringLiteral("acuity.png")));
    static const QIcon finished(GuiImages::stepIcon(QStringLiteral("acuity_ok.png")));
    return done ? finished : plain;
}

QString AcuityTestStep::name() { return tr("Sehschärfe"); }

QString AcuityTestStep::title() {
    // Needs control to be set. The line break put in below is the one resultTitle() replaces by
    // the shape's separator.
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    return tr("Sehschärfe ") + QStringLiteral("\n") + GlobalRanges::range(range)->name;
}

QuotasData* AcuityTestStep::resultLimits() {
    auto* limits = new QuotasData;
    limits->setVLim(visusLimit);
    charts::writeQuotas(*limits, quotas, &QuotaData::setVis);
    return limits;
}
