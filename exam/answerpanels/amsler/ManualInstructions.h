#pragma once
// The instruction panel of a manual test (Amsler grid, Ishihara and Velhagen
// plates): the operator holds a printed chart in front of the person under
// test, so the step tells what to do above its answer panels.
#include <QString>

class TestStep;

namespace ManualInstructions {

struct Layout {
    int lineWidth;
    bool wordWrap;
};

// Puts the already translated title and text into the step's upper grid:
// the bold title, a sunken line of `lineWidth` pixels, the text at 11 pt.
void addTo(TestStep& step, const QString& title, const QString& text, Layout layout);

}  // namespace ManualInstructions
