#pragma once
// The main window's dioptre buttons as the hyperopia panel needs them: after
// every grading the panel asks for their texts and visibility to be
// refreshed. The main window implements it, so that the framework does not
// depend on the shell.
class DioptreButtons {
public:
    virtual ~DioptreButtons() = default;
    virtual void updateDptButtons() = 0;
};
