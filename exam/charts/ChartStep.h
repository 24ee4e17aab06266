#pragma once
// The base of the chart steps. A step class names its test (name(), in its
// own translation context), its icons and its title; this base gives the
// result title, the result element with its Typ, the test type and the
// enter.
#include "framework/steps/TestStep.h"

#include <QString>

class QuotasData;
class StructureElement;

namespace charts {

struct ChartShape {
    // The configuration tag: the Typ of the step element and of the result.
    const char* typ;
    int testType;
    // What stands for the title's line break in the result table.
    const char* resultSeparator;
    // The glare ring is on while the step is current (the glare step);
    // every other chart step switches it off at its enter.
    bool glareRing = false;
    // Set keepOccluder at every enter.
    bool keepOccluder = false;
};

// No meta-object of its own, so that each step class keeps its own class
// name and translation context (the accommodation step those of TestStep).
class ChartStep : public TestStep {
public:
    // title() with its line break replaced by the shape's separator.
    QString resultTitle() override;
    // The base step's result element with the shape's Typ and, where the
    // step has one, its "Quoten" element (resultLimits()).
    StructureElement* resultData() override;
    int testType() override;
    // The glare ring as the shape says, keepOccluder where it says, then
    // the base step's enter.
    void enter() override;

protected:
    // Base step (0, 0, 1, 1); the step reads its element itself.
    explicit ChartStep(const ChartShape& shape);
    // A new "Quoten" element for the result, or null for none.
    virtual QuotasData* resultLimits() { return nullptr; }

private:
    ChartShape shape_;
};

}  // namespace charts
