#pragma once
// The Velhagen plate test ("VelhagenK"): a manual plate set test, its step and the
// panel of one eye.
#include "answerpanels/plates/PlateSetTestGUI.h"
#include "answerpanels/plates/PlateSetTestStep.h"

class VelhagenTestGUI : public PlateSetTestGUI {
    Q_OBJECT

public:
    explicit VelhagenTestGUI(StructureElement* config);

    static PlateSetPanelDesign design();
};

class VelhagenTestStep : public PlateSetTestStep {
    Q_OBJECT

public:
    explicit VelhagenTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;

    static PlateSetStepDesign design();
};
