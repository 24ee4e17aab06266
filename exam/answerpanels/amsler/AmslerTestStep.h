#pragma once
// The Amsler grid step ("AmslerK"): a manual test. The operator holds the
// printed grid before each eye in turn while the device shows its
// screensaver; one panel per eye element records the three answers.
#include "answerpanels/pattern/AnswerStep.h"

class AmslerTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit AmslerTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;

    // The step's range as the template gives it; the titles name it, not
    // the range chosen later in the control bar.
    int stepRange = GlobalRanges::NoRange;

private:
    void createInstructionPanel();
};
