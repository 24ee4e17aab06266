/*
 * Steps a 15-bit generator and scales its numbers to list indexes.
 */
#include "platform/RandomSource.h"

#include <algorithm>

int Rand15::next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

int randomIndex(int r, int n) {
    if (n <= 0) return -1;
    // The -1 keeps r = Max below n: for n = 4, 131067 / 32767 gives 3.
    const qint64 index = (static_cast<qint64>(std::clamp(r, 0, RandomSource::Max)) * n - 1) / RandomSource::Max;
    return static_cast<int>(std::clamp<qint64>(index, 0, n - 1));
}
