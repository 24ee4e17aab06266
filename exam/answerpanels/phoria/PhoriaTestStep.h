#pragma once
// The phoria step ("PhorieK", test type 5): one panel for both eyes, built
// from the first "PhorieK" element anywhere below the step element.
#include "answerpanels/pattern/AnswerStep.h"

class PhoriaTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit PhoriaTestStep(StructureElement* element);

    const QIcon& icon(bool done) override;
    QString name() override;

protected:
    QString titleSeparator() const override;
    QString resultSeparator() const override;
};
