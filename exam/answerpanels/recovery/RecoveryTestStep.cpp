/*
 * Builds the recovery panels from the children of a step element and, on entering, sees to the
 * glare ring before the base step runs. Every panel keeps its own ringLeftOn flag; enter() gathers
 * and resets these flags, so that a ring left on by several panels is dealt with once. The ticker
 * factory is handed on to each panel.
 */
#include "answerpanels/recovery/RecoveryTestStep.h"

#include "answerpanels/recovery/RecoveryTestGUI.h"

#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

namespace {

const pattern::StepShape kShape{"Recovery", 9, pattern::EnterBody::A};

}  // namespace

RecoveryTestStep::RecoveryTestStep(StructureElement* element, int presetAge, RecoveryTickerFactory tickers)
    : AnswerStep(element, kShape) {
    // A null element, or one that is not a TestStepData, leaves the step without panels.
    auto* step = dynamic_cast<TestStepData*>(element);
    if (!step) return;
    RecoveryConfigData* shared = nullptr;
    for (int i = 0; i < step->childCount(); ++i) {
        auto* config = dynamic_cast<RecoveryConfigData*>(step->child(i));
        if (!config) continue;
        // Read before setEyeMode() below: on the template element config and shared are the same
        // object, whose mode would then no longer be NoEye. A template followed by an element with
        // an eye gives one panel for Both and one for that eye, both built from the template.
        const int eye = config->eyeMode();
        if (eye == Eyes::NoEye) shared = config;
        RecoveryTestGUI* panel = nullptr;
        if (shared) {
            shared->setEyeMode(Eyes::Both);
            panel = new RecoveryTestGUI(shared, tickers);
            panel->setAge(presetAge);
        } else {
            panel = new RecoveryTestGUI(config, tickers);
        }
        addGUI(panel, eye == Eyes::NoEye ? Eyes::Both : eye);
    }
}

const QIcon& RecoveryTestStep::icon(bool done) {
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("Icon_Recoverytest.png")),
                                    GuiImages::stepIcon(QStringLiteral("Icon_Recoverytest_ok.png")));
    return icons.icon(done);
}

QString RecoveryTestStep::name() { return tr("Recovery"); }

void RecoveryTestStep::enter() {
    bool ringLeftOn = false;
    for (TestGUI* panel : std::as_const(panels)) {
        auto* recovery = static_cast<RecoveryTestGUI*>(panel);
        ringLeftOn = ringLeftOn || recovery->ringLeftOn;
        recovery->ringLeftOn = false;
    }
    // Clearing the step may have made the link remember the ring off.
    if (ringLeftOn && ZentraCom) ZentraCom->forgetLights();
    // Must follow forgetLights(), or the link could take the ring for off already and send
    // nothing.
    AnswerStep::enter();
}
