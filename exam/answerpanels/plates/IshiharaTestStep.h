#pragma once
// The Ishihara plate test ("IshiharaK"): a manual plate set test, its step and the
// panel of one eye.
#include "answerpanels/plates/PlateSetTestGUI.h"
#include "answerpanels/plates/PlateSetTestStep.h"

class IshiharaTestGUI : public PlateSetTestGUI {
    Q_OBJECT

public:
    explicit IshiharaTestGUI(StructureElement* config);

    static PlateSetPanelDesign design();
};

class IshiharaTestStep : public PlateSetTestStep {
    Q_OBJECT

public:
    explicit IshiharaTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;

    static PlateSetStepDesign design();
};
