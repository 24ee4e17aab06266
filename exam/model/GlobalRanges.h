#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

// One distance range: its name and its ascending list of selectable
// distances in metres, with a default and a current choice.
class DistanceRange {
public:
    QString name;
    QList<double> values;
    int defaultIndex = -1;
    int currentIndex = -1;

    // Takes every distance of the list within lower to upper (inclusive),
    // sorted ascending. The default index is that of the first value equal to
    // the default distance; without one, default and current index are the
    // last index (-1 for an empty list).
    void build(const QList<double>& distances, double lower, double upper, int defaultDistance);

    int count() const;

    // Selects the index when it lies in the list; false and no change else.
    bool setCurrentIndex(int index);

    // Selects the value equal to the distance, else the nearest one (the
    // earlier, smaller value on a tie). True only for an exact match.
    bool selectNearest(double distance);

    // The selected distance, or -1.0 when none is selected.
    double currentValue() const;
};

// The six distance ranges of the program, built at the first use and shared
// by every caller. The class only owns the translation context
// "GlobalRanges" and the range numbers.
class GlobalRanges {
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(GlobalRanges)

public:
    enum Range { NoRange = 0, Near = 1, Intermediate = 2, Far = 3, Infinity = 4, AllRanges = 5 };
    Q_ENUM(Range)

    static constexpr int RangeCount = 6;

    // The shared range of the number; a number outside 0 to 5 gives range 0.
    static DistanceRange* range(int number);

    // The 16 selectable distances from 0.33 m to 20 m.
    static QList<double> masterDistances();

    // A range number outside 0 to 5 is treated as 0 (none) wherever a
    // number indexes a table.
    static int validRange(int number);

    GlobalRanges() = delete;
};
