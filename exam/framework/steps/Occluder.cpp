/*
 * Chooses the filter position from the eye first; manual and keepOccluder matter for single eyes,
 * binocularFilter for both eyes.
 */
#include "framework/steps/Occluder.h"

#include "model/Eyes.h"

namespace Occluder {

int position(int eye, bool manual, bool keepOccluder, bool binocularFilter) {
    const bool openBoth = manual && !keepOccluder;
    switch (eye) {
    case Eyes::Right: return openBoth ? 0 : 1;
    case Eyes::Left: return openBoth ? 0 : 3;
    case Eyes::Both: return binocularFilter ? 2 : 0;
    default: return 2;
    }
}

}  // namespace Occluder
