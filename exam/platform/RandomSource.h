#pragma once
// The program's pseudo-random numbers (the picture of an unsorted picture
// group). One 15-bit generator with a fixed start, so that runs repeat; tests
// replace it with a scripted sequence.
#include <QList>

class RandomSource {
public:
    static constexpr int Max = 32767;

    virtual ~RandomSource() = default;
    // The next number, 0 to Max.
    virtual int next() = 0;
};

// s = s * 214013 + 2531011, r = (s >> 16) & 0x7FFF; starts at 1 and is
// never seeded again.
class Rand15 : public RandomSource {
public:
    int next() override;

private:
    quint32 state = 1;
};

// Index (r x n - 1) / Max of a list of n entries, computed in 64 bits and
// clamped to 0..n-1; -1 for an empty list, which then offers nothing.
int randomIndex(int r, int n);
