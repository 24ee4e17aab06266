#pragma once
// What steps and panels use of the main window: its visus buttons, the
// closing of the program and, where it has them, its dioptre buttons. The
// main window implements it; a step or panel without a main window does
// without these.
class DioptreButtons;

class ExamMainWindow {
public:
    virtual ~ExamMainWindow() = default;
    // Ends the program as the window's own close does.
    virtual void closeApp() = 0;
    // Shows or hides the buttons for the next smaller (minus) and the next
    // bigger (plus) visus or contrast level.
    virtual void setVisusMinusVisible(bool visible) = 0;
    virtual void setVisusPlusVisible(bool visible) = 0;
    // The dioptre buttons of the hyperopia step; none by default.
    virtual DioptreButtons* dioptreButtons() { return nullptr; }
};
