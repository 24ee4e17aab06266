#include "AcuityTestStep.h"

#include "AcuityTestGUI.h"
#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"

#include <ChartElements.h>
#include <Eyes.h>
#include <GlobalRanges.h>
#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

AcuityTestStep::AcuityTestStep(StructureElement* stepData) : TestStep(0, 0, 1, 1) {
    loadStepData(stepData);
    visusButtons = true;
    if (!stepData) return;
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag()))) {
        visusLimit = limits->attributeText(QStringLiteral("VLim")).toDouble();
        quotas = charts::readQuotas(*limits, QStringLiteral("Vis"));
    }
    charts::forEachEyeChart<AcuityConfigData>(stepData, [this](AcuityConfigData* source, int eye) {
        addGUI(new AcuityTestGUI(source, &quotas, visusLimit), eye);
    });
}

const QIcon& AcuityTestStep::icon(bool done) {
    static const QIcon plain(QStringLiteral(":/guiImages/acuity.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/acuity_ok.png"));
    return done ? finished : plain;
}

QString AcuityTestStep::name() { return tr("Sehschärfe"); }

QString AcuityTestStep::title() {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    return tr("Sehschärfe ") + QStringLiteral("\n") + GlobalRanges::range(range)->name;
}

QString AcuityTestStep::resultTitle() {
    QString text = title();
    text.replace(QStringLiteral("\n"), QStringLiteral("          -   "));
    return text;
}

StructureElement* AcuityTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QStringLiteral("SehschaerfeK"));
    auto* limits = new QuotasData;
    limits->setVLim(visusLimit);
    charts::writeQuotas(*limits, quotas, &QuotaData::setVis);
    data->addChild(limits);
    return data;
}

int AcuityTestStep::testType() { return 1; }

void AcuityTestStep::enter() {
    if (ZentraCom) ZentraCom->switchLights(false);
    TestStep::enter();
}
