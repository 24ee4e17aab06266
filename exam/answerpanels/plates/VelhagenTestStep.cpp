/*
 * Describes the Velhagen test to the shared plate set panel and step: its texts, element class,
 * test number and icons. Grading, storing and titles happen in the base classes, which keep the
 * design handed to their constructors.
 */
#include "answerpanels/plates/VelhagenTestStep.h"

#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/TestConfigElements.h"

// design() can be called at this point because it is static; the base part of the object does not
// exist yet.
VelhagenTestGUI::VelhagenTestGUI(StructureElement* config) : PlateSetTestGUI(config, design()) {}

PlateSetPanelDesign VelhagenTestGUI::design() {
    // The order of the values is that of the PlateSetPanelDesign fields. ownElement gives null for
    // a foreign element, and the panel then starts without an answer.
    return {tr("Velhagen-Testtafeln richtig erkannt"),
            tr("Velhagen-Testtafeln falsch erkannt"),
            tr("regelrecht"),
            tr("nicht regelrecht"),
            tr("unvollständig"),
            [](StructureElement* element) -> PlateSetConfigData* { return dynamic_cast<VelhagenConfigData*>(element); },
            []() -> PlateSetConfigData* { return new VelhagenConfigData; }};
}

VelhagenTestStep::VelhagenTestStep(StructureElement* stepData) : PlateSetTestStep(stepData, design()) {}

PlateSetStepDesign VelhagenTestStep::design() {
    return {tr("Velhagen"),
            // 14 blanks, a hyphen, 3 blanks
            QStringLiteral("              -   "), "VelhagenK", 7, tr("Anweisung für manuellen Test"),
            tr("Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der \nVelhagen-Farbtafeln.\n"),
            [](StructureElement* element) -> TestGUI* {
                // Checks the class before building, so that no panel is created for an element of
                // another test.
                return dynamic_cast<VelhagenConfigData*>(element) ? new VelhagenTestGUI(element) : nullptr;
            }};
}

const QIcon& VelhagenTestStep::icon(bool done) {
    // A function static, so the images are requested once and not at each call.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("farbe.png")),
                                    GuiImages::stepIcon(QStringLiteral("farbe_ok.png")));
    return icons.icon(done);
}
