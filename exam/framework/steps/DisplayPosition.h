#pragma once
// The display position, in micrometres, at which the inner display shows a
// picture as if it stood at a viewing distance: with D the distance in
// millimetres, ((D - 225.2) x 225.2 / D - 18.9 - 21.0) x 1000, truncated
// toward zero.
#include <QtGlobal>

#include <optional>

namespace DisplayPosition {

// None for a distance of 0 or less (no distance), and for a result that
// is not finite or does not fit 32 bits: nothing is to be sent then.
std::optional<qint32> forDistance(double metres);

// The position for an object x dioptres beyond infinity (the hyperopia
// test's lens steps): D = 1000 / x and D + 225.2 in place of D - 225.2.
// None for x of 0 or less.
std::optional<qint32> forDioptres(double dioptres);

}  // namespace DisplayPosition
