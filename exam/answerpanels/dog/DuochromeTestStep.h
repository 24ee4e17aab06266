#pragma once
// The duochrome step: the device shows circles on a red and a green field
// to both eyes, no eye occluded; one panel for both eyes.
#include "answerpanels/pattern/AnswerStep.h"

class DuochromeTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit DuochromeTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};
