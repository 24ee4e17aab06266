#pragma once
// Which plates of a plate pool ("Bildgruppe") a colour panel shows, in
// showing order. A sorted pool is shown whole and in order. From an unsorted
// one "Auswahlmenge" plates are drawn without repetition: the first by the
// eye (right the pool's first, left its second, both its third, each
// limited to the last), the others at random.
#include <QList>

class PictureData;
class RandomSource;
class StructureElement;

namespace PlateDraw {

// The "Bild" elements to show from `group` (a "Bildgruppe"; anything else
// gives none) for eye `firstPick`; other children of the group are no
// plates.
QList<PictureData*> draw(StructureElement* group, int firstPick, RandomSource& random);

// `index` brought into 0..count-1: a stored plate index that names no plate
// of the list must not be used as one. 0 for an empty list.
int clampIndex(int index, int count);

}  // namespace PlateDraw
