#pragma once
// The "Typ" of a template step and what exam loading builds for it: the
// step class, the call after the step is wired into the window, and the
// control groups the window shows beside it. Compared exactly, first match.
#include <QString>
#include <vector>

class TestStep;
class TestStepData;

// What exam loading does with a new step once it is wired into the window.
enum class AfterWiring { Nothing, SetMainWindow, ResetStep };

// The control groups beside a step, by the kind of step.
enum class ControlGroups {
    StepOnly,       // step controls; no visus group, no picture counter
    Pictures,       // step controls and the picture counter with its buttons
    Visus,          // visus group with the fixed icons, picture buttons by count
    VisusLanguage,  // the same with the language's contrast icons
    Dioptres,       // as Visus, and the dioptre group
};

struct StepType {
    const char* typ;
    // The step built from its element; null for "ExamK", which builds no
    // step (its first child is the exam configuration).
    TestStep* (*create)(TestStepData* element);
    AfterWiring after;
    ControlGroups groups;
};

// Every Typ the program knows, in the order they are compared.
const std::vector<StepType>& stepTypes();
// The row of `typ`, or null for a Typ no row names (also one differing
// only in letter case).
const StepType* findStepType(const QString& typ);
