#include "answerpanels/pattern/AnswerStep.h"

#include "framework/steps/TeststepControl.h"

#include "model/SequenceElements.h"

namespace pattern {

AnswerStep::AnswerStep(StructureElement* stepData, const StepShape& shape) : TestStep(7, 0, 1, 1), shape_(shape) {
    manualTest = shape.manual;
    binocularFilter = shape.binocularFilter;
    loadStepData(stepData);
}

QString AnswerStep::title() { return rangedTitle(name(), control->range(), titleSeparator()); }

QString AnswerStep::resultTitle() { return rangedTitle(name(), control->range(), resultSeparator()); }

StructureElement* AnswerStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QString::fromLatin1(shape_.typ));
    return data;
}

int AnswerStep::testType() { return shape_.testType; }

void AnswerStep::enter() {
    prepareEnter(*this, shape_.enterBody);
    TestStep::enter();
}

}  // namespace pattern
