#pragma once
// The fusion step: the device shows one stroke to each eye behind the
// binocular filter; one panel for both eyes.
#include "answerpanels/pattern/AnswerStep.h"

class FusionsTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit FusionsTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};
