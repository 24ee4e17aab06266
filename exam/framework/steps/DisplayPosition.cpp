/*
 * Computes display positions as doubles and narrows them to 32 bits at the end, so 1 m gives
 * 134584 and 2 dioptres give 286730.
 */
#include "framework/steps/DisplayPosition.h"

#include <cmath>
#include <limits>

namespace DisplayPosition {

namespace {

std::optional<qint32> fitting(double position) {
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined.
    if (!std::isfinite(position) || position < std::numeric_limits<qint32>::min() ||
        position > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(position);
}

}  // namespace

std::optional<qint32> forDistance(double metres) {
    // Written as a negation so that NaN is refused too.
    if (!(metres > 0)) return std::nullopt;
    const double d = metres * 1000.0;
    return fitting(std::trunc(((d - 225.2) * 225.2 / d - 18.9 - 21.0) * 1000.0));
}

std::optional<qint32> forDioptres(double dioptres) {
    if (!(dioptres > 0)) return std::nullopt;
    const double d = 1000.0 / dioptres;
    return fitting(std::trunc(((d + 225.2) * 225.2 / d - 18.9 - 21.0) * 1000.0));
}

}  // namespace DisplayPosition
