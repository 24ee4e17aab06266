#pragma once
// The answer-panel tests this build has, by the "Typ" of their template
// step, so that exam loading builds them without knowing their classes.
#include <QString>
#include <vector>

class TestStep;
class TestStepData;

// What exam loading does with a new step once it is wired into the window.
enum class AfterWiring { Nothing, SetMainWindow, ResetStep };

struct AnswerPanelType {
    const char* typ;
    TestStep* (*create)(TestStepData* element);
    AfterWiring after;
};

// Every answer-panel test built so far.
const std::vector<AnswerPanelType>& answerPanelTypes();
// The entry of `typ` (compared exactly), or null.
const AnswerPanelType* findAnswerPanelType(const QString& typ);
