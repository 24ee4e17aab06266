#pragma once
// The horizontal distance selector of the settings step: one per range
// presets the distance that every step of that range takes over. The same
// structure as DistanceWidget, with its own form, its own "m" label and its
// presets from the application's default settings store.
#include "ui_DistanceGuiH.h"

#include "model/GlobalRanges.h"

#include <QWidget>

class DistanceWidgetH : public QWidget, public Ui::DistanceGuiHClass {
    Q_OBJECT

public:
    DistanceWidgetH(GlobalRanges::Range range, bool enabled);

    void setRange(GlobalRanges::Range range);
    // A distance of 0 or less takes the preset of the default settings
    // store; in exact-value mode such a distance is set as outside it.
    void setDistance(double distance, GlobalRanges::Range range);
    // Reports the current selection as if it had just changed.
    void emitChanged();
    QString distanceText() const;
    double currentDistance() const { return distances.currentValue(); }

    DistanceRange distances;
    GlobalRanges::Range range = GlobalRanges::NoRange;
    bool restrictToRange = true;
    bool exactValue = false;
    double initialDistance = -1.0;

signals:
    void changed(double distance, GlobalRanges::Range range);

public slots:
    void decrement();
    void increment();
    void updateDistanceDisplay(int index);
    void valueChanged(int index);
    void cleanupDistanceInput();

private:
    void showInfinity();
    void showNumber(const QString& text);
    void warnOutOfInterval();
};
