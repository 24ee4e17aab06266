#include "Occluder.h"

#include <Eyes.h>

namespace pattern {

int occluderPosition(int eye, bool manual, bool enterVariant, bool binocularFilter) {
    const bool openBoth = manual && !enterVariant;
    switch (eye) {
        case Eyes::Right:
            return openBoth ? 0 : 1;
        case Eyes::Left:
            return openBoth ? 0 : 3;
        case Eyes::Both:
            return binocularFilter ? 2 : 0;
        default:
            return 2;
    }
}

}  // namespace pattern
