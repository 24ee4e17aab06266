#pragma once
// The occluder position a step sets when the panel of an eye is entered,
// from the step's flags. TestStep applies it at every panel's enter.
namespace Occluder {

// Filter position for eye 0 (right), 1 (left) or 2 (both): right 1, left 3,
// both 0; a manual step without keepOccluder leaves both single eyes at 0;
// the binocular filter flag puts both eyes at 2. Any other eye: 2.
int position(int eye, bool manual, bool keepOccluder, bool binocularFilter);

}  // namespace Occluder
