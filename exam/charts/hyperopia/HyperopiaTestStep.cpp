#include "HyperopiaTestStep.h"

#include "framework/steps/ChartSteps.h"

#include "HyperopiaTestGUI.h"

#include <Eyes.h>
#include <GlobalRanges.h>
#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

HyperopiaTestStep::HyperopiaTestStep(StructureElement* stepData) : TestStep(0, 0, 1, 1) {
    visusButtons = true;
    loadStepData(stepData);
    if (!stepData) return;
    stepRange = stepData->attributeText(QStringLiteral("Bereich")).toInt();
    charts::forEachEyeChart<HyperopiaConfigData>(stepData, [this](HyperopiaConfigData* source, int eye) {
        addGUI(new HyperopiaTestGUI(source, this), eye);
    });
}

const QIcon& HyperopiaTestStep::icon(bool done) {
    static const QIcon plain(QStringLiteral(":/guiImages/hyperopia.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/hyperopia_ok.png"));
    return done ? finished : plain;
}

QString HyperopiaTestStep::name() { return tr("Hyperopie"); }

QString HyperopiaTestStep::title() {
    const DistanceRange* range = GlobalRanges::range(stepRange);
    if (stepRange == GlobalRanges::AllRanges || !range) return name();
    return name() + QStringLiteral("\n") + range->name;
}

QString HyperopiaTestStep::resultTitle() {
    QString text = title();
    text.replace(QStringLiteral("\n"), QStringLiteral("             -   "));
    return text;
}

StructureElement* HyperopiaTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QStringLiteral("HyperopieK"));
    return data;
}

int HyperopiaTestStep::testType() { return 4; }

void HyperopiaTestStep::enter() {
    if (ZentraCom) ZentraCom->switchLights(false);
    // The panel's sub-step positions the display.
    panelMovesDisplay = true;
    keepOccluder = true;
    TestStep::enter();
}

QString HyperopiaTestStep::getNextDPT() { return currentPanel ? currentPanel->getNextDPT() : QString(); }

QString HyperopiaTestStep::getPrevDPT() { return currentPanel ? currentPanel->getPrevDPT() : QString(); }
