#pragma once
// The occluder position a step sets when a panel of an eye is entered, from
// the step's flags. TestStep applies it; the answer-panel steps and their
// tests read the rule from here.
namespace pattern {

// Filter position for eye 0 (right), 1 (left) or 2 (both): right 1, left 3,
// both 0; a manual step without the enter-variant flag leaves both single
// eyes at 0; the binocular filter flag puts both eyes at 2. Any other eye: 2.
int occluderPosition(int eye, bool manual, bool enterVariant, bool binocularFilter);

}  // namespace pattern
