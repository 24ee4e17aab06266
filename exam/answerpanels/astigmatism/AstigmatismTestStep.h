#pragma once
// The astigmatism step ("Astigmatismus"): one panel per eye of its
// "Astigmatism" elements. An element without an eye is the template of
// itself and of every element after it, and serves both eyes itself.
#include "answerpanels/pattern/AnswerStep.h"

class AstigmatismTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit AstigmatismTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};
