#include "AnswerPanelSteps.h"

// One row per answer-panel test: its "Typ", how it is built from its step
// element, and what loading does after wiring it.
const std::vector<AnswerPanelType>& answerPanelTypes()
{
    static const std::vector<AnswerPanelType> types = {
    };
    return types;
}

const AnswerPanelType* findAnswerPanelType(const QString& typ)
{
    for (const AnswerPanelType& type : answerPanelTypes())
        if (typ == QLatin1String(type.typ))
            return &type;
    return nullptr;
}
