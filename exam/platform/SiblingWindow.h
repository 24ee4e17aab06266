#pragma once
// The sibling program's window (Mirelta_Main): the exam program hands the
// panel back to it by raising its top-level window, found by exact title.
#include <QString>

class SiblingWindow {
public:
    virtual ~SiblingWindow() = default;
    // Restores and raises the top-level window titled exactly `title`.
    // False when there is no such window (or no window system to ask).
    virtual bool raise(const QString& title) = 0;
};
