/*
 * Maps the "Typ" text of a template step to the class that runs it. A caller looks the text up
 * with findAnswerPanelType(), passes the step element to the row's create() and, once the new step
 * is wired, acts on the row's after value. Both functions work on one table that is built once and
 * then only read. A further test needs its header here and a row in the table.
 */
#include "AnswerPanelSteps.h"

#include "amsler/AmslerTestStep.h"
#include "astigmatism/AstigmatismTestStep.h"
#include "dog/DogTestStep.h"
#include "dog/DuochromeTestStep.h"
#include "dog/FusionsTestStep.h"
#include "perimetry/PeriTestSteps.h"
#include "phoria/PhoriaLineClasses.h"
#include "phoria/PhoriaTestStep.h"
#include "recovery/RecoveryTestStep.h"
#include "plates/ColorTestStep.h"
#include "plates/IshiharaTestStep.h"
#include "plates/VelhagenTestStep.h"

#include <SequenceElements.h>

// One row per answer-panel test: its "Typ", how it is built from its step
// element, and what loading does after wiring it.
const std::vector<AnswerPanelType>& answerPanelTypes()
{
    // Built on the first call and never changed afterwards, so pointers to its rows stay valid.
    // The lambdas capture nothing and can therefore become the plain function pointer create.
    // Their written-out TestStep* return type is needed: a lambda returning DogTestStep* would not
    // convert to that pointer type.
    static const std::vector<AnswerPanelType> types = {
        {"Astigmatism", [](TestStepData* e) -> TestStep* { return new AstigmatismTestStep(e); },
         AfterWiring::SetMainWindow},
        {"Dog", [](TestStepData* e) -> TestStep* { return new DogTestStep(e); }, AfterWiring::SetMainWindow},
        {"Duochrom", [](TestStepData* e) -> TestStep* { return new DuochromeTestStep(e); },
         AfterWiring::SetMainWindow},
        {"Fusions", [](TestStepData* e) -> TestStep* { return new FusionsTestStep(e); }, AfterWiring::SetMainWindow},
        // The visual-field steps always start cleared.
        {"PeriK", [](TestStepData* e) -> TestStep* { return new PeriTestStep(e); }, AfterWiring::ResetStep},
        {"PeriMonoL", [](TestStepData* e) -> TestStep* { return new PeriMonoLTestStep(e); }, AfterWiring::ResetStep},
        {"PeriMonoR", [](TestStepData* e) -> TestStep* { return new PeriMonoRTestStep(e); }, AfterWiring::ResetStep},
        // Phoria
        {"PhorieK", [](TestStepData* e) -> TestStep* { return new PhoriaTestStep(e); }, AfterWiring::Nothing},
        {"PhorieHorizontal", [](TestStepData* e) -> TestStep* { return new PhorieHorizontalTestStep(e); },
         AfterWiring::Nothing},
        {"PhorieHorizontalT2", [](TestStepData* e) -> TestStep* { return new PhorieHorizontalTestStepT2(e); },
         AfterWiring::Nothing},
        {"PhorieVertikal", [](TestStepData* e) -> TestStep* { return new PhorieVertikalTestStep(e); },
         AfterWiring::Nothing},
        {"PhorieVertikalT2", [](TestStepData* e) -> TestStep* { return new PhorieVertikalTestStepT2(e); },
         AfterWiring::Nothing},
        // Glare recovery, with the age that exam loading presets.
        {"Recovery", [](TestStepData* e) -> TestStep* { return new RecoveryTestStep(e, 10); }, AfterWiring::Nothing},
        // Amsler grid, colour plates, Ishihara and Velhagen
        {"AmslerK", [](TestStepData* e) -> TestStep* { return new AmslerTestStep(e); }, AfterWiring::SetMainWindow},
        {"ColorK", [](TestStepData* e) -> TestStep* { return new ColorTestStep(e); }, AfterWiring::Nothing},
        {"IshiharaK", [](TestStepData* e) -> TestStep* { return new IshiharaTestStep(e); }, AfterWiring::Nothing},
        {"VelhagenK", [](TestStepData* e) -> TestStep* { return new VelhagenTestStep(e); }, AfterWiring::Nothing},
    };
    return types;
}

const AnswerPanelType* findAnswerPanelType(const QString& typ)
{
    // By reference, because the address handed out must be that of the table's own row and not of
    // a loop copy. The scan runs in table order, so of two rows with one typ the first would win.
    for (const AnswerPanelType& type : answerPanelTypes())
        if (typ == QLatin1String(type.typ))
            return &type;
    // Reached for "dog" as well: the comparison is case-sensitive and the row says "Dog".
    return nullptr;
}
