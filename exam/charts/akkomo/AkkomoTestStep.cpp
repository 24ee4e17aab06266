#include "charts/akkomo/AkkomoTestStep.h"

#include "charts/akkomo/AkkomoTestGUI.h"
#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/GlobalRanges.h"
#include "model/TestConfigElements.h"

#include <QCoreApplication>

namespace {
QString trStep(const char* text) { return QCoreApplication::translate("TestStep", text); }
}  // namespace

AkkomoTestStep::AkkomoTestStep(StructureElement* stepData)
    : ChartStep({"Akkommodation", 1, "          -   ", false, true}) {
    loadStepData(stepData);
    visusButtons = true;
    firstEntryPending = true;
    if (!stepData) return;
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag()))) {
        visusLimit = limits->attributeText(QStringLiteral("VLim")).toDouble();
        quotas = charts::readQuotas(*limits, QStringLiteral("Vis"));
    }
    DistanceWidget* widget = control->distanceWidget.data();
    bool shared = false;
    for (int i = 0; i < stepData->childCount() && !shared; ++i) {
        const auto* config = dynamic_cast<const AkkomoConfigData*>(stepData->child(i));
        shared = config && config->eyeMode() == Eyes::NoEye;
    }
    charts::forEachEyeChart<AkkomoConfigData>(stepData, [this, widget](AkkomoConfigData* source, int eye) {
        auto* panel = new AkkomoTestGUI(source, &quotas, visusLimit);
        panel->setControl(control);
        if (widget) QObject::connect(widget, &DistanceWidget::sigchanged, panel, &AkkomoTestGUI::updateResult);
        addGUI(panel, eye);
        if (panel->freeDistance == 0)
            panel->freeDistance = 2.0;
        else
            panel->active = false;
    });
    if (widget) widget->presetLock = true;
    // Grade each eye's own starting distance once, then give the widget back
    // its distance.
    if (panels.size() > 1 && !shared && widget) {
        for (TestGUI* base : panels) {
            auto* panel = static_cast<AkkomoTestGUI*>(base);
            panel->active = false;
            const double remembered = widget->distances.currentValue();
            setEnteredDistance(widget, panel->freeDistance);
            panel->active = true;
            panel->updateResult();
            panel->active = false;
            setEnteredDistance(widget, remembered);
        }
    }
    for (TestGUI* panel : panels) panel->active = true;
}

const QIcon& AkkomoTestStep::icon(bool) {
    static const QIcon picture(GuiImages::stepIcon(QStringLiteral("akkomo.png")));
    return picture;
}

QString AkkomoTestStep::name() { return trStep(QT_TRANSLATE_NOOP("TestStep", "Akkommodation")); }

QString AkkomoTestStep::title() {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    return trStep(QT_TRANSLATE_NOOP("TestStep", "Akkommodation ")) + QStringLiteral("\n") +
           GlobalRanges::range(range)->name;
}

QuotasData* AkkomoTestStep::resultLimits() {
    auto* limits = new QuotasData;
    limits->setVLim(visusLimit);
    charts::writeQuotas(*limits, quotas, &QuotaData::setVis);
    return limits;
}

void AkkomoTestStep::enter() {
    // The first entry moves the display only through the panel's own
    // distance; later ones let the base move it to the bar's distance first.
    const bool firstEntry = firstEntryPending;
    manualTest = firstEntryPending;
    firstEntryPending = false;
    ChartStep::enter();
    // The panel's distance reaches the display through the widget only
    // when it changes the widget; on the first entry the widget already
    // stands there since construction and reports nothing. The display is
    // where the panel says in any case (the link sends no position twice).
    if (firstEntry && control->range() != GlobalRanges::NoRange) distanceChanged(control->distance());
}
