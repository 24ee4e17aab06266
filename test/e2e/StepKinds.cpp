/*
 * Keeps what the walk expects of a step in one constant table and finds a row in it by its Typ
 * text. The table is built once, on the first call, and lives until the program ends, so a row's
 * address can be kept and two calls with the same Typ give the same pointer. The lookup goes
 * through the table function and holds no copy, so a new Typ needs nothing here but a new row.
 */
#include "StepKinds.h"

namespace e2e {

// A function-local static is ready even when another static initialiser asks for it, and C++ lets
// one thread build it while others wait. The values stand in the order of the fields of StepKind;
// the last two are both bool, so swapping them still compiles. A picture's name is held as
// written, blanks included: "Phorie Vertikal_test.png" has one where "Phorie_Horizontal_test.png"
// has an underscore.
const std::vector<StepKind>& stepKinds() {
    // clang-format off
    static const std::vector<StepKind> kinds = {
        // Typ                 shows                         picture(s)                        panels                     filter moves
        {"SehschaerfeK",       Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"Akkommodation",      Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"HyperopieK",         Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"KontrastK",          Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"BlendungK",          Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"StereoK",            Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"AmslerK",            Shows::ScreensaverOnEntering, {},                               Panels::PerEye,            false, false},
        {"Astigmatism",        Shows::FixedPicture,          {"Astigmatism_test.png"},         Panels::PerEye,            true,  true},
        {"ColorK",             Shows::TemplatePictures,      {},                               Panels::PerEye,            true,  true},
        {"IshiharaK",          Shows::ScreensaverOnEntering, {},                               Panels::PerEye,            false, false},
        {"VelhagenK",          Shows::ScreensaverOnEntering, {},                               Panels::PerEye,            false, false},
        {"Dog",                Shows::FixedPicture,          {"DOG_test.png"},                 Panels::OneForBothEyes,    true,  true},
        {"Duochrom",           Shows::FixedPicture,          {"Duochrome_test.png"},           Panels::OneForBothEyes,    true,  true},
        {"Fusions",            Shows::FixedPicture,          {"Fusions_test.png"},             Panels::OneForBothEyes,    true,  true},
        {"PeriK",              Shows::FixedPicture,          {"PerimetrieTest.png"},           Panels::OneForBothEyes,    true,  true},
        {"PeriMonoL",          Shows::FixedPicture,          {"PerimetrieTest.png"},           Panels::OneForBothEyes,    true,  true},
        {"PeriMonoR",          Shows::FixedPicture,          {"PerimetrieTest.png"},           Panels::OneForBothEyes,    true,  true},
        {"PhorieK",            Shows::FixedPicture,          {"PhorieTest.png"},               Panels::OneForBothEyes,    true,  true},
        {"PhorieHorizontal",   Shows::FixedPicture,          {"Phorie_Horizontal_test.png"},   Panels::OneForBothEyes,    true,  true},
        {"PhorieHorizontalT2", Shows::FixedPicture,          {"Phorie_Horizontal_testT2.png"}, Panels::OneForBothEyes,    true,  true},
        {"PhorieVertikal",     Shows::FixedPicture,          {"Phorie Vertikal_test.png"},     Panels::OneForBothEyes,    true,  true},
        {"PhorieVertikalT2",   Shows::FixedPicture,          {"Phorie Vertikal_testT2.png"},   Panels::OneForBothEyes,    true,  true},
        {"Recovery",           Shows::ScreensaverAtEveryEye, {},                               Panels::PerEyeUnsetIsBoth, true,  true},
    };
    // clang-format on
    return kinds;
}

// Returns a pointer into the static table, which the caller must not delete.
const StepKind* stepKind(const std::string& typ) {
    // A plain scan in which the first match wins. The std::string on the left makes == compare
    // characters, not addresses, so "PhorieVertikal" does not match "PhorieVertikalT2" and "dog"
    // does not find "Dog".
    for (const StepKind& kind : stepKinds())
        if (typ == kind.typ) return &kind;
    return nullptr;
}

}  // namespace e2e
