#pragma once
// The distance selector of a step's control bar: a slider over the
// distances of a range, a button to each side that moves one entry, and
// the chosen distance as text ("unendlich" for 20 m) in a label that the
// main window places. Every change is reported with the distance and the
// widget's range. Code sets it to the entry nearest a value or, in
// exact-value mode, to the value itself as entered.
#include "ui_DistanceGui.h"

#include "model/GlobalRanges.h"

#include <QPointer>
#include <QWidget>

class QLabel;

class DistanceWidget : public QWidget, public Ui::DistanceGuiClass {
    Q_OBJECT

public:
    DistanceWidget(GlobalRanges::Range range, bool enabled);
    ~DistanceWidget() override;

    // Records the range and loads its list (or that of all ranges while
    // restrictToRange is cleared).
    void setRange(GlobalRanges::Range range);
    // Sets the distance of range `range`; a distance of 0 or less takes the
    // range's preset from Settings.ini.
    void setDistance(double distance, GlobalRanges::Range range);
    void setControlsEnabled(bool enabled);
    QString distanceText() const;

    // The preset of Settings.ini key "distance/<range>" with its default.
    static double presetDistance(int keyRange, int defaultRange);

    QPointer<QLabel> valueLabel;
    DistanceRange distances;
    GlobalRanges::Range range = GlobalRanges::NoRange;
    bool restrictToRange = true;
    bool presetLock = false;
    bool exactValue = false;
    double initialDistance = -1.0;

signals:
    void changed(double distance, GlobalRanges::Range range);
    void sigchanged();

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
