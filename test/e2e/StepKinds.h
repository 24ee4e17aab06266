#pragma once
// What a step of each Typ does on the device, as the end-to-end walk expects
// it: a library of its own, so that the exam program's tests can hold the
// program's Typ table against it.
#include <set>
#include <string>
#include <vector>

namespace e2e {

// What a step of each Typ does on the device when "next" enters one of its
// panels. The chart tests show the pictures their template elements name;
// the answer-panel tests name none and show a fixed picture, or the
// screensaver: the manual tests (Amsler, Ishihara, Velhagen) once as the
// step is entered and nothing for their later eyes, recovery at every eye
// until its measurement starts. The manual tests keep the occluder at 0 for
// either eye and leave the display where it is.
enum class Shows { TemplatePictures, FixedPicture, ScreensaverOnEntering, ScreensaverAtEveryEye };
enum class Panels {
    PerEye,             // one per element with an eye; an element without one describes the charts after it
    OneForBothEyes,     // child 0 alone, shown for both eyes whatever it says
    PerEyeUnsetIsBoth,  // one per element; one without an eye is shown for both eyes
};

struct StepKind {
    const char* typ;
    Shows shows;
    std::set<std::string> pictures;  // for FixedPicture
    Panels panels;
    bool filterFollowsEye;
    bool movesDisplay;
};

// Every Typ the walk knows, each once.
const std::vector<StepKind>& stepKinds();
// The kind of `typ`, compared exactly; null for a Typ the walk does not know.
const StepKind* stepKind(const std::string& typ);

}  // namespace e2e
