#pragma once
// The "Typ" of a template step and what exam loading builds for it: the
// step class, the call after the step is wired into the window, and the
// control groups the window shows beside it. Compared exactly, first match.
#include <answerpanels/AnswerPanelSteps.h>

#include <QString>
#include <vector>

class TestStep;
class TestStepData;

// The control groups beside a step, by the kind of step.
enum class ControlGroups {
    StepOnly,      // step controls; no visus group, no picture counter
    Pictures,      // step controls and the picture counter with its buttons
    Visus,         // visus group with the fixed icons, picture buttons by count
    VisusLanguage, // the same with the language's contrast icons
    Dioptres,      // as Visus, and the dioptre group
};

struct StepType {
    enum class Source {
        ExamConfig,  // no step: the exam configuration (preset distances)
        Chart,       // a chart test of the framework, built by `create`
        AnswerPanel, // built by the answer-panel table, when it has the Typ
    };
    const char* typ;
    Source source;
    TestStep* (*create)(TestStepData* element);  // charts only
    AfterWiring after;                           // charts only
    ControlGroups groups;
};

// Every Typ the program knows, in the order they are compared.
const std::vector<StepType>& stepTypes();
// The row of `typ`, or null for a Typ no row names (also one differing
// only in letter case).
const StepType* findStepType(const QString& typ);
