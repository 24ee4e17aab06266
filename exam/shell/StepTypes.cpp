/*
 * Turns the type text of a template element into the function that builds its step and the two
 * values that say how to treat the step afterwards. One table, filled on the first call of
 * stepTypes and constant from then on, holds all of it, and findStepType walks it from the top.
 * The lookup builds nothing itself: the caller takes the row and calls its create pointer with the
 * element.
 */
#include "shell/StepTypes.h"

#include "answerpanels/amsler/AmslerTestStep.h"
#include "answerpanels/astigmatism/AstigmatismTestStep.h"
#include "charts/acuity/AcuityTestStep.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "answerpanels/dog/DogTestStep.h"
#include "answerpanels/dog/DuochromeTestStep.h"
#include "answerpanels/dog/FusionsTestStep.h"
#include "answerpanels/perimetry/PeriTestSteps.h"
#include "answerpanels/phoria/PhoriaLineClasses.h"
#include "answerpanels/phoria/PhoriaTestStep.h"
#include "answerpanels/plates/ColorTestStep.h"
#include "answerpanels/plates/IshiharaTestStep.h"
#include "answerpanels/plates/VelhagenTestStep.h"
#include "answerpanels/recovery/RecoveryTestStep.h"

#include "model/SequenceElements.h"

namespace {

// A constructor has no address, so each step class gets a plain function the table can point to.
// It fits classes that can be constructed from the element alone; one that needs more, as recovery
// does with its age, gets a function of its own.
template <class Step>
TestStep* build(TestStepData* element) {
    return new Step(element);
}

// Glare recovery, with the age that exam loading presets.
TestStep* buildRecovery(TestStepData* element) { return new RecoveryTestStep(element, 10); }

using G = ControlGroups;
using A = AfterWiring;

}  // namespace

const std::vector<StepType>& stepTypes() {
    // The visual-field steps always start cleared (ResetStep).
    static const std::vector<StepType> types = {
        {"ExamK", nullptr, A::Nothing, G::StepOnly},
        {"AmslerK", build<AmslerTestStep>, A::SetMainWindow, G::StepOnly},
        {"SehschaerfeK", build<AcuityTestStep>, A::SetMainWindow, G::Visus},
        {"Akkommodation", build<AkkomoTestStep>, A::SetMainWindow, G::Visus},
        {"Astigmatism", build<AstigmatismTestStep>, A::SetMainWindow, G::StepOnly},
        {"Dog", build<DogTestStep>, A::SetMainWindow, G::StepOnly},
        {"Duochrom", build<DuochromeTestStep>, A::SetMainWindow, G::StepOnly},
        {"Fusions", build<FusionsTestStep>, A::SetMainWindow, G::StepOnly},
        {"HyperopieK", build<HyperopiaTestStep>, A::SetMainWindow, G::Dioptres},
        {"ColorK", build<ColorTestStep>, A::Nothing, G::Pictures},
        {"KontrastK", build<ContrastTestStep>, A::SetMainWindow, G::VisusLanguage},
        {"BlendungK", build<GlareTestStep>, A::SetMainWindow, G::VisusLanguage},
        {"IshiharaK", build<IshiharaTestStep>, A::Nothing, G::StepOnly},
        {"PeriK", build<PeriTestStep>, A::ResetStep, G::StepOnly},
        {"PeriMonoL", build<PeriMonoLTestStep>, A::ResetStep, G::StepOnly},
        {"PeriMonoR", build<PeriMonoRTestStep>, A::ResetStep, G::StepOnly},
        {"PhorieK", build<PhoriaTestStep>, A::Nothing, G::StepOnly},
        {"PhorieHorizontal", build<PhorieHorizontalTestStep>, A::Nothing, G::StepOnly},
        {"PhorieHorizontalT2", build<PhorieHorizontalTestStepT2>, A::Nothing, G::StepOnly},
        {"PhorieVertikal", build<PhorieVertikalTestStep>, A::Nothing, G::StepOnly},
        {"PhorieVertikalT2", build<PhorieVertikalTestStepT2>, A::Nothing, G::StepOnly},
        {"StereoK", build<StereopsisTestStep>, A::Nothing, G::Pictures},
        {"Recovery", buildRecovery, A::Nothing, G::StepOnly},
        {"VelhagenK", build<VelhagenTestStep>, A::Nothing, G::StepOnly},
    };
    // The static vector never changes once built, so references to it and pointers to its rows
    // stay valid until the program exits.
    return types;
}

const StepType* findStepType(const QString& typ) {
    for (const StepType& type : stepTypes())
        if (typ == QLatin1String(type.typ)) return &type;
    // Null means an unknown type. "ExamK" is known and yields a row, but one whose create is null,
    // so a caller has to check both before building.
    return nullptr;
}
