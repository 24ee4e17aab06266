/*
 * Supplies the Ishihara texts, element class, test number and icons to the shared plate set panel
 * and step, which do the actual work. Both design functions are static because their results are
 * arguments of the base constructors, which run before the derived object exists.
 */
#include "answerpanels/plates/IshiharaTestStep.h"

#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/TestConfigElements.h"

IshiharaTestGUI::IshiharaTestGUI(StructureElement* config) : PlateSetTestGUI(config, design()) {}

PlateSetPanelDesign IshiharaTestGUI::design() {
    // Filled by position, so the order must follow PlateSetPanelDesign. The lambdas capture
    // nothing, as the struct holds plain function pointers.
    return {tr("Ishihara-Testtafeln richtig erkannt"),
            tr("Ishihara-Testtafeln falsch erkannt"),
            tr("regelrecht"),
            tr("nicht regelrecht"),
            tr("unvollständig"),
            [](StructureElement* element) -> PlateSetConfigData* { return dynamic_cast<IshiharaConfigData*>(element); },
            []() -> PlateSetConfigData* { return new IshiharaConfigData; }};
}

IshiharaTestStep::IshiharaTestStep(StructureElement* stepData) : PlateSetTestStep(stepData, design()) {}

PlateSetStepDesign IshiharaTestStep::design() {
    return {tr("Ishihara"),
            // 15 blanks, a hyphen, 3 blanks
            QStringLiteral("               -   "), "IshiharaK", 8, tr("Anweisung für manuellen Test"),
            tr("Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der \nIshihara-Farbtafeln.\n"),
            [](StructureElement* element) -> TestGUI* {
                // The null for other element classes makes the step pass over such children.
                return dynamic_cast<IshiharaConfigData*>(element) ? new IshiharaTestGUI(element) : nullptr;
            }};
}

const QIcon& IshiharaTestStep::icon(bool done) {
    // Built at the first call and shared by all steps of this class.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("farbe.png")),
                                    GuiImages::stepIcon(QStringLiteral("farbe_ok.png")));
    return icons.icon(done);
}
