#pragma once
// The DOG step: the device shows the letters "DOG" to both eyes behind the
// binocular filter; one panel for both eyes.
#include "answerpanels/pattern/AnswerStep.h"

class DogTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit DogTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};
