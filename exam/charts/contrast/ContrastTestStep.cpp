#include "ContrastTestStep.h"

#include "ContrastTestGUI.h"
#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"

#include <ChartElements.h>
#include <Eyes.h>
#include <GlobalRanges.h>
#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

ContrastChartStep::ContrastChartStep(StructureElement* stepData, const QString& quotaKey)
    : TestStep(0, 0, 1, 1) {
    loadStepData(stepData);
    visusButtons = true;
    contrastButtons = true;
    if (!stepData) return;
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag()))) {
        contrastLimit = limits->attributeText(QStringLiteral("KLim")).toDouble();
        quotas = charts::readQuotas(*limits, quotaKey);
    }
    // "BlendungK" elements give no panel, even in a glare step.
    charts::forEachEyeChart<ContrastConfigData>(stepData, [this](ContrastConfigData* source, int eye) {
        addGUI(new ContrastTestGUI(source, &quotas, contrastLimit), eye);
    });
}

QString ContrastChartStep::titleWith(const QString& separator) {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    double v = -1.0;
    for (TestGUI* panel : panels)  // ascending eye code
        if (auto* contrast = qobject_cast<ContrastTestGUI*>(panel)) v = combineChartVisus(v, contrast->chartVisus());
    return name() + separator + GlobalRanges::range(range)->name + QStringLiteral(", ") + QString::number(v, 'g', 6);
}

ContrastTestStep::ContrastTestStep(StructureElement* stepData)
    : ContrastChartStep(stepData, QStringLiteral("Kon")) {}

const QIcon& ContrastTestStep::icon(bool done) {
    static const QIcon plain(QStringLiteral(":/guiImages/kontrast.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/kontrast_ok.png"));
    return done ? finished : plain;
}

QString ContrastTestStep::name() { return tr("Kontrast"); }

QString ContrastTestStep::title() { return titleWith(QStringLiteral("\n")); }

QString ContrastTestStep::resultTitle() { return titleWith(QStringLiteral("               -   ")); }

StructureElement* ContrastTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QStringLiteral("KontrastK"));
    auto* limits = new QuotasData;
    limits->setKLim(contrastLimit);
    charts::writeQuotas(*limits, quotas, &QuotaData::setKon);
    data->addChild(limits);
    return data;
}

int ContrastTestStep::testType() { return 3; }

void ContrastTestStep::enter() {
    if (ZentraCom) ZentraCom->switchLights(false);
    TestStep::enter();
}

GlareTestStep::GlareTestStep(StructureElement* stepData)
    : ContrastChartStep(stepData, QStringLiteral("Vis")) {}

const QIcon& GlareTestStep::icon(bool done) {
    static const QIcon plain(QStringLiteral(":/guiImages/blend.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/blend_ok.png"));
    return done ? finished : plain;
}

QString GlareTestStep::name() { return tr("Blendung"); }

QString GlareTestStep::title() { return titleWith(QStringLiteral("\n")); }

QString GlareTestStep::resultTitle() { return titleWith(QStringLiteral("              -   ")); }

StructureElement* GlareTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QStringLiteral("BlendungK"));
    auto* limits = new QuotasData;
    charts::writeQuotas(*limits, quotas, &QuotaData::setVis);
    data->addChild(limits);
    return data;
}

int GlareTestStep::testType() { return 6; }

void GlareTestStep::enter() {
    // The ring is on exactly while this step is the current one; every
    // other step's entry switches it off.
    if (ZentraCom) ZentraCom->switchLights(true);
    TestStep::enter();
}
