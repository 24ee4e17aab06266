#include "answerpanels/pattern/StepTitles.h"

#include "model/GlobalRanges.h"

namespace pattern {

QString rangedTitle(const QString& name, int range, const QString& separator) {
    if (range == GlobalRanges::AllRanges) return name;
    return name + separator + GlobalRanges::range(GlobalRanges::validRange(range))->name;
}

}  // namespace pattern
