/*
 * Cuts the master list of distances into six ranges and keeps the current choice in each. The
 * first call of GlobalRanges::range() builds them all from the bounds table; later calls only hand
 * out pointers to the same objects, so a selection made by one caller is seen by the others.
 * Within a range, the selecting methods move currentIndex and currentValue() reads it.
 */
#include "model/GlobalRanges.h"

#include <algorithm>
#include <array>
#include <cmath>

void DistanceRange::build(const QList<double>& distances, double lower, double upper, int defaultDistance) {
    values.clear();
    for (double value : distances) {
        if (lower <= value && value <= upper) values.append(value);
    }
    // The fallback to the last index means the largest distance only because the list is sorted.
    std::sort(values.begin(), values.end());

    defaultIndex = values.indexOf(double(defaultDistance));
    // An empty list has count 0, so both indexes become -1.
    if (defaultIndex < 0) defaultIndex = count() - 1;
    currentIndex = defaultIndex;
}

int DistanceRange::count() const { return values.size(); }

bool DistanceRange::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return false;
    currentIndex = index;
    return true;
}

bool DistanceRange::selectNearest(double distance) {
    const int exact = values.indexOf(distance);
    if (exact >= 0) {
        currentIndex = exact;
        return true;
    }
    if (values.isEmpty()) return false;

    int best = 0;
    double bestGap = std::fabs(values.at(0) - distance);
    for (int i = 1; i < values.size(); ++i) {
        const double gap = std::fabs(values.at(i) - distance);
        // Strictly less keeps the earlier value on a tie: 2.5 in the intermediate range is 0.5
        // from both 2 and 3, and 2 stays selected.
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    // The selection moves although the result is false.
    currentIndex = best;
    return false;
}

double DistanceRange::currentValue() const {
    if (currentIndex < 0 || currentIndex >= count()) return -1.0;
    return values.at(currentIndex);
}

namespace {
// Both bounds are inclusive, so 0.5 belongs to the near and the intermediate range.
struct RangeBounds {
    const char* name;
    double lower;
    double upper;
};

// Indexed by GlobalRanges::Range.
const RangeBounds rangeBounds[GlobalRanges::RangeCount] = {
    {QT_TRANSLATE_NOOP("GlobalRanges", "kein Bereich"), 0.0, 0.0},
    {QT_TRANSLATE_NOOP("GlobalRanges", "Nahbereich"), 0.0, 0.5},
    {QT_TRANSLATE_NOOP("GlobalRanges", "Zwischenbereich"), 0.5, 3.0},
    {QT_TRANSLATE_NOOP("GlobalRanges", "Fernbereich"), 1.0, 20.0},
    {QT_TRANSLATE_NOOP("GlobalRanges", "Unendlich"), 20.0, 20.0},
    {QT_TRANSLATE_NOOP("GlobalRanges", "Alle Bereiche"), 0.0, 20.0},
};

// No range defaults to a distance of its own: every range starts on its
// largest distance.
constexpr int NoDefaultDistance = -1;

std::array<DistanceRange, GlobalRanges::RangeCount> buildRanges() {
    std::array<DistanceRange, GlobalRanges::RangeCount> ranges;
    const QList<double> master = GlobalRanges::masterDistances();
    for (int r = 0; r < GlobalRanges::RangeCount; ++r) {
        const RangeBounds& bounds = rangeBounds[r];
        ranges[r].build(master, bounds.lower, bounds.upper, NoDefaultDistance);
        // Translated once, here; a later change of language leaves the names as they are.
        ranges[r].name = GlobalRanges::tr(bounds.name);
    }
    return ranges;
}
}  // namespace

DistanceRange* GlobalRanges::range(int number) {
    static std::array<DistanceRange, RangeCount> ranges = buildRanges();
    return &ranges[validRange(number)];
}

QList<double> GlobalRanges::masterDistances() {
    return {0.33, 0.36, 0.4, 0.44, 0.5, 0.55, 0.67, 0.8, 1, 1.5, 2, 3, 4, 5, 6, 20};
}

int GlobalRanges::validRange(int number) { return number >= 0 && number < RangeCount ? number : NoRange; }
