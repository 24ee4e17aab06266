/*
 * Builds the three visual-field steps. Each constructor passes its shape to the base step, looks
 * up its typed element in the step data and adds a single panel under a fixed eye. If the element
 * is absent or of another class, the step is left without a panel. The icons are created on first
 * use and then kept.
 */
#include "answerpanels/perimetry/PeriTestSteps.h"

#include "answerpanels/perimetry/PeriTestGUIs.h"

#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

namespace {

// The three steps share this shape and differ only in the type name; the binocular filter is
// switched off for all of them.
pattern::StepShape periShape(const char* typ) {
    pattern::StepShape shape{typ, 9, pattern::EnterBody::A};
    shape.binocularFilter = false;
    return shape;
}

// Child 0 as the test's element; an unset eye becomes the panel's.
template <class Config>
Config* periConfig(StructureElement* stepData, int eye) {
    // Null step data, or a child 0 of another class, gives null, which the constructors take as
    // "no panel". An eye already set in the element is kept, even if it is not the panel's.
    if (!stepData) return nullptr;
    auto* config = dynamic_cast<Config*>(stepData->child(0));
    if (config && config->eyeMode() == Eyes::NoEye) config->setEyeMode(eye);
    return config;
}

// The same pictures for the three steps, but a pair of its own for each
// step class: one instance of this function per class.
template <class Step>
const QIcon& periIcon(bool done) {
    // The static sits inside the template, so each step class gets its own pair, loaded at its
    // first icon() call. The returned reference relies on that pair staying alive.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("periIcon.png")),
                                    GuiImages::stepIcon(QStringLiteral("periIcon_ok.png")));
    return icons.icon(done);
}

}  // namespace

PeriMonoLTestStep::PeriMonoLTestStep(StructureElement* stepData) : AnswerStep(stepData, periShape("PeriMonoL")) {
    // The panel is registered for the left eye even when the element names another one.
    if (auto* config = periConfig<PeriMonoLConfigData>(stepData, Eyes::Left))
        addGUI(new PeriMonoLTestGUI(config), Eyes::Left);
}

const QIcon& PeriMonoLTestStep::icon(bool done) { return periIcon<PeriMonoLTestStep>(done); }

QString PeriMonoLTestStep::name() { return tr("Gesichtsfeld Monokular Links"); }

PeriMonoRTestStep::PeriMonoRTestStep(StructureElement* stepData) : AnswerStep(stepData, periShape("PeriMonoR")) {
    if (auto* config = periConfig<PeriMonoRConfigData>(stepData, Eyes::Right))
        addGUI(new PeriMonoRTestGUI(config), Eyes::Right);
}

const QIcon& PeriMonoRTestStep::icon(bool done) { return periIcon<PeriMonoRTestStep>(done); }

QString PeriMonoRTestStep::name() { return tr("Gesichtsfeld Monokular Rechts"); }

PeriTestStep::PeriTestStep(StructureElement* stepData) : AnswerStep(stepData, periShape("PeriK")) {
    if (auto* config = periConfig<PeriConfigData>(stepData, Eyes::Both)) addGUI(new PeriTestGUI(config), Eyes::Both);
}

const QIcon& PeriTestStep::icon(bool done) { return periIcon<PeriTestStep>(done); }

QString PeriTestStep::name() { return tr("Gesichtsfeld (Auto)"); }
