/*
 * Builds the contrast and the glare step on one shared base, which reads the limits and quotas
 * from the step data and then creates one contrast panel per eye element. The two steps differ in
 * the quota key and chart shape they pass to the base, in their icons and names, and in the limits
 * they write back. The quota map lives in the step and its panels point into it, so it is filled
 * before they are built.
 */
#include "charts/contrast/ContrastTestStep.h"

#include "charts/contrast/ContrastTestGUI.h"
#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"
#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/GlobalRanges.h"
#include "model/TestConfigElements.h"

ContrastChartStep::ContrastChartStep(StructureElement* stepData, const QString& quotaKey,
                                     const charts::ChartShape& shape)
    : ChartStep(shape) {
    loadStepData(stepData);
    visusButtons = true;
    contrastButtons = true;
    if (!stepData) return;
    // Without this element the limit stays at -1, which the panels take as no limit, and the quota
    // map stays empty.
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag()))) {
        contrastLimit = limits->attributeText(QStringLiteral("KLim")).toDouble();
        quotas = charts::readQuotas(*limits, quotaKey);
    }
    // "BlendungK" elements give no panel, even in a glare step.
    charts::forEachEyeChart<ContrastConfigData>(stepData, [this](ContrastConfigData* source, int eye) {
        // Each panel gets the address of the quota map but a copy of the limit, so a later change
        // of contrastLimit would not reach it.
        addGUI(new ContrastTestGUI(source, &quotas, contrastLimit), eye);
    });
}

QString ContrastChartStep::title() {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    // Eyes with 0.8 and 0.5 show 0.5. An eye without pages answers -1 and leaves a positive value
    // alone; with no panels the title shows -1.
    double v = -1.0;
    for (TestGUI* panel : panels)  // ascending eye code
        if (auto* contrast = qobject_cast<ContrastTestGUI*>(panel)) v = combineChartVisus(v, contrast->chartVisus());
    return name() + QStringLiteral("\n") + GlobalRanges::range(range)->name + QStringLiteral(", ") +
           QString::number(v, 'g', 6);
}

ContrastTestStep::ContrastTestStep(StructureElement* stepData)
    : ContrastChartStep(stepData, QStringLiteral("Kon"), {"KontrastK", 3, "               -   "}) {}

const QIcon& ContrastTestStep::icon(bool done) {
    // Both pictures are loaded on the first call and shared by all steps of this class, so the
    // returned reference stays valid.
    static const QIcon plain(GuiImages::stepIcon(QStringLiteral("kontrast.png")));
    static const QIcon finished(GuiImages::stepIcon(QStringLiteral("kontrast_ok.png")));
    return done ? finished : plain;
}

QString ContrastTestStep::name() { return tr("Kontrast"); }

QuotasData* ContrastTestStep::resultLimits() {
    auto* limits = new QuotasData;
    limits->setKLim(contrastLimit);
    charts::writeQuotas(*limits, quotas, &QuotaData::setKon);
    return limits;
}

// The ring is on exactly while this step is the current one; every other
// step's entry switches it off.
GlareTestStep::GlareTestStep(StructureElement* stepData)
    : ContrastChartStep(stepData, QStringLiteral("Vis"), {"BlendungK", 6, "              -   ", true}) {}

const QIcon& GlareTestStep::icon(bool done) {
    static const QIcon plain(GuiImages::stepIcon(QStringLiteral("blend.png")));
    static const QIcon finished(GuiImages::stepIcon(QStringLiteral("blend_ok.png")));
    return done ? finished : plain;
}

QString GlareTestStep::name() { return tr("Blendung"); }

QuotasData* GlareTestStep::resultLimits() {
    auto* limits = new QuotasData;
    // Writes through setVis because this step reads its quotas under "Vis"; the setter and the key
    // given to the constructor have to match.
    charts::writeQuotas(*limits, quotas, &QuotaData::setVis);
    return limits;
}
