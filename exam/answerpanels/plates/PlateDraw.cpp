/*
 * Chooses the plates of a pool for one eye and brings stored plate indexes into range. Drawing
 * moves pointers from a list of candidates to the result, so no child is drawn twice and the group
 * keeps its children.
 */
#include "answerpanels/plates/PlateDraw.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include <platform/RandomSource.h>

#include <algorithm>

namespace PlateDraw {

QList<PictureData*> draw(StructureElement* group, int firstPick, RandomSource& random) {
    QList<PictureData*> plates;
    auto* pool = dynamic_cast<PictureGroupData*>(group);
    if (!pool) return plates;
    QList<PictureData*> left;
    for (int i = 0; i < pool->childCount(); ++i)
        if (auto* picture = dynamic_cast<PictureData*>(pool->child(i))) left.append(picture);
    if (pool->isSorted()) return left;

    const bool eyeKnown = firstPick == Eyes::Right || firstPick == Eyes::Left || firstPick == Eyes::Both;
    // Ends early when the pool runs out: 3 plates and a selection count of 5 give 3.
    for (int k = 0; k < pool->selectionCount() && !left.isEmpty(); ++k) {
        // The eye value serves directly as the index: 2 with two plates left becomes 1. For an
        // unknown eye the first plate is random too.
        const int i =
            k == 0 && eyeKnown ? std::min<int>(firstPick, left.size() - 1) : randomIndex(random.next(), left.size());
        plates.append(left.takeAt(i));
    }
    return plates;
}

// With count 4, -1 becomes 0 and 9 becomes 3. The empty case must go first, since std::clamp is
// undefined when the upper bound lies below the lower one.
int clampIndex(int index, int count) {
    if (count <= 0) return 0;
    return std::clamp(index, 0, count - 1);
}

}  // namespace PlateDraw
