#pragma once
// The step of a manual plate set test (Ishihara, Velhagen): the device
// shows its screensaver while the operator works with printed plates; the
// instruction panel tells what to do, one panel per eye element records the
// answer. One design; each test gives its names, numbers and texts.
#include "answerpanels/pattern/AnswerStep.h"

struct PlateSetStepDesign {
    QString name;
    // Between the name and the range in the result title.
    QString resultSeparator;
    // Typ and test type.
    const char* typ;
    int testType;
    QString instructionTitle;
    QString instruction;
    // A panel for a template element of the test's class, or null for any
    // other element.
    TestGUI* (*newPanel)(StructureElement* element);
};

class PlateSetTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    PlateSetTestStep(StructureElement* stepData, PlateSetStepDesign design);

    QString title() override;
    QString name() override;
    QString resultTitle() override;

    // The step's range as the template gives it.
    int stepRange = GlobalRanges::NoRange;

private:
    PlateSetStepDesign design;
};
