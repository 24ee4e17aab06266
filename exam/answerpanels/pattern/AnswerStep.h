#pragma once
// The base of the answer-panel steps. A step class names its test (name(),
// translated in its own context), its icons, its configuration tag, test
// type, flags and enter body; this base gives the shared titles, the result
// element with its Typ, and the enter.
#include "answerpanels/pattern/EnterBodies.h"
#include "answerpanels/pattern/StepTitles.h"

#include "framework/steps/TestStep.h"

#include <QString>

class StructureElement;

namespace pattern {

struct StepShape {
    // The configuration tag: the Typ of the step element and of the result.
    const char* typ;
    int testType;
    EnterBody enterBody;
    // No display move at enter; single eyes unoccluded (unless body C).
    bool manual = false;
    // A both-eyes panel gets occluder position 2 instead of 0.
    bool binocularFilter = false;
};

class AnswerStep : public TestStep {
    Q_OBJECT

public:
    // Base step (7, 0, 1, 1), the shape's flags, then range, distance,
    // glasses and done flag from `stepData` (when it is a TestStepData).
    AnswerStep(StructureElement* stepData, const StepShape& shape);

    // The control bar's range: the name alone for "Alle Bereiche", else
    // name + titleSeparator() / resultSeparator() + the range's name.
    QString title() override;
    QString resultTitle() override;
    // The base step's result element with its Typ set to the shape's tag.
    StructureElement* resultData() override;
    int testType() override;
    const StepShape& shape() const { return shape_; }

public slots:
    // The shape's enter body, then the base step's enter.
    void enter() override;

protected:
    virtual QString titleSeparator() const { return QString::fromLatin1(kTitleSeparator); }
    virtual QString resultSeparator() const { return QString::fromLatin1(kResultSeparator); }

private:
    StepShape shape_;
};

}  // namespace pattern
