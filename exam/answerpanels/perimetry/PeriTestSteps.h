#pragma once
// The three visual-field steps: one panel each, for its own eye whatever
// the element says; the occluder covers the other eye (none for both
// eyes).
#include "answerpanels/pattern/AnswerStep.h"

class StructureElement;

// "Gesichtsfeld Monokular Links": the left eye.
class PeriMonoLTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit PeriMonoLTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};

// "Gesichtsfeld Monokular Rechts": the right eye.
class PeriMonoRTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit PeriMonoRTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};

// "Gesichtsfeld (Auto)": the both eyes.
class PeriTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit PeriTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
};
