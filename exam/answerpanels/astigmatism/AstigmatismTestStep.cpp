/*
 * Builds one astigmatism panel for each AstigmatismConfigData child and decides which element's
 * stored answers it starts from.
 */
#include "answerpanels/astigmatism/AstigmatismTestStep.h"

#include "answerpanels/astigmatism/AstigmatismTestGUI.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

AstigmatismTestStep::AstigmatismTestStep(StructureElement* stepData)
    : AnswerStep(stepData, {"Astigmatism", 9, pattern::EnterBody::A}) {
    if (!stepData) return;
    AstigmatismConfigData* shared = nullptr;
    for (int i = 0; i < stepData->childCount(); ++i) {
        auto* config = dynamic_cast<AstigmatismConfigData*>(stepData->child(i));
        if (!config) continue;
        const int eye = config->eyeMode();
        if (eye == Eyes::NoEye) shared = config;
        AstigmatismConfigData* source = config;
        // With children for the left eye, for no eye and for the right eye, the left panel uses
        // its own element, the second serves both eyes, and the right panel starts from the second
        // element's answers. A later element without an eye becomes the new template.
        if (shared) {
            shared->setEyeMode(Eyes::Both);
            source = shared;
        }
        // A later panel for an eye that has one replaces it (addGUI).
        addGUI(new AstigmatismTestGUI(source), eye == Eyes::NoEye ? int(Eyes::Both) : eye);
    }
}

const QIcon& AstigmatismTestStep::icon(bool done) {
    // Fetched on the first call, then shared by all steps of this class.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("astigmatism.png")),
                                    GuiImages::stepIcon(QStringLiteral("astigmatism_ok.png")));
    return icons.icon(done);
}

QString AstigmatismTestStep::name() { return tr("Astigmatismus"); }
