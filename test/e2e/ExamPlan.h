#pragma once
// What walking an exam template should show on the device, read from the
// template itself: the steps the exam program builds, in order, each with
// its panels (one per eye) and the pictures a panel may show first.
#include <set>
#include <string>
#include <vector>

namespace e2e {

struct PlannedPanel {
    char eye = '?';                  // 'r', 'l' or 'b': the eye the program shows it for
    std::set<std::string> pictures;  // file names under images/; empty: not known here
    bool showsPicture = true;        // false: entering it sends no picture
    int chartPages = 0;              // pages ("Bildgruppe") of its chart, which V+ and V- step through
};

struct PlannedStep {
    std::string typ;
    double distance = 0;           // metres; 0 when the template gives none
    int range = 0;                 // 0 none, 1 near ... 4 infinity, 5 all
    bool glare = false;            // the glare ring is on while it runs
    bool filterFollowsEye = true;  // the occluder moves between a right and a left panel
    bool movesDisplay = true;      // entering it moves the display to its distance (with a range)
    // Where the display stands while it runs, in metres; 0 where it is not
    // known here (no range, or done by hand). The template's preset of the
    // step's range stands in for the step's own distance, a step of all
    // ranges keeps the distance of the step before it, and the
    // accommodation step stands at its first panel's starting distance.
    double displayDistance = 0;
    std::vector<PlannedPanel> panels;  // in the order "next" walks them
};

struct ExamPlan {
    std::vector<PlannedStep> steps;    // the test steps, without the settings and results steps
    std::vector<std::string> skipped;  // Typ of every step the program does not build (it skips them too)
    // Why there is no plan: the template could not be read, or it has a step
    // the program builds and the walk knows nothing of.
    std::string error;
};

// isBuilt: whether the exam program builds a step for a Typ.
ExamPlan planExam(const std::string& templatePath, bool (*isBuilt)(const std::string& typ));

// The screensaver PLINTH shows for SCREENSAVER.
extern const char* const kScreensaverPicture;

}  // namespace e2e
