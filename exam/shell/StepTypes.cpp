#include "StepTypes.h"

#include "charts/acuity/AcuityTestStep.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereopsisTestStep.h"

#include <SequenceElements.h>

namespace {

template <class Step>
TestStep* build(TestStepData* element) {
    return new Step(element);
}

using S = StepType::Source;
using G = ControlGroups;
using A = AfterWiring;

}  // namespace

const std::vector<StepType>& stepTypes() {
    static const std::vector<StepType> types = {
        {"ExamK", S::ExamConfig, nullptr, A::Nothing, G::StepOnly},
        {"AmslerK", S::AnswerPanel, nullptr, A::SetMainWindow, G::StepOnly},
        {"SehschaerfeK", S::Chart, build<AcuityTestStep>, A::SetMainWindow, G::Visus},
        {"Akkommodation", S::Chart, build<AkkomoTestStep>, A::SetMainWindow, G::Visus},
        {"Astigmatism", S::AnswerPanel, nullptr, A::SetMainWindow, G::StepOnly},
        {"Dog", S::AnswerPanel, nullptr, A::SetMainWindow, G::StepOnly},
        {"Duochrom", S::AnswerPanel, nullptr, A::SetMainWindow, G::StepOnly},
        {"Fusions", S::AnswerPanel, nullptr, A::SetMainWindow, G::StepOnly},
        {"HyperopieK", S::Chart, build<HyperopiaTestStep>, A::SetMainWindow, G::Dioptres},
        {"ColorK", S::AnswerPanel, nullptr, A::Nothing, G::Pictures},
        {"KontrastK", S::Chart, build<ContrastTestStep>, A::SetMainWindow, G::VisusLanguage},
        {"BlendungK", S::Chart, build<GlareTestStep>, A::SetMainWindow, G::VisusLanguage},
        {"IshiharaK", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"PeriK", S::AnswerPanel, nullptr, A::ResetStep, G::StepOnly},
        {"PeriMonoL", S::AnswerPanel, nullptr, A::ResetStep, G::StepOnly},
        {"PeriMonoR", S::AnswerPanel, nullptr, A::ResetStep, G::StepOnly},
        {"PhorieK", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"PhorieHorizontal", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"PhorieHorizontalT2", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"PhorieVertikal", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"PhorieVertikalT2", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"StereoK", S::Chart, build<StereopsisTestStep>, A::Nothing, G::Pictures},
        {"Recovery", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
        {"VelhagenK", S::AnswerPanel, nullptr, A::Nothing, G::StepOnly},
    };
    return types;
}

const StepType* findStepType(const QString& typ) {
    for (const StepType& type : stepTypes())
        if (typ == QLatin1String(type.typ)) return &type;
    return nullptr;
}
