#pragma once
// The control bar of a step: its distance selector and its spectacle-type
// selector, and through them the step's range, distance and spectacle
// type. The bar itself is never shown; the main window takes the two
// selectors into its information panel. Once something is entered in the
// step, its distance can no longer be changed by hand.
#include "framework/widgets/GlassesWidget.h"

#include "model/GlobalRanges.h"

#include <QPointer>
#include <QWidget>

class DistanceWidget;

class TeststepControl : public QWidget {
    Q_OBJECT

public:
    TeststepControl(bool distanceEnabled, bool glassesEnabled, int range);
    // The selectors go with the bar unless the main window has taken and
    // destroyed them already.
    ~TeststepControl() override;

    // Lists all distances while recording `range` as the bar's range.
    void setRange(int range);
    int range() const;
    // A distance of 0 or less takes the preset of the range.
    void setDistance(double distance, GlobalRanges::Range range);
    // The selected distance in metres; -1.0 when nothing is selected.
    double distance() const;
    void setGlasses(int index);
    int glasses() const;
    // Whether the distance suits the bar's range, for carrying a distance
    // from one step to the next. Bounds inclusive.
    bool isDistanceInRange(double distance) const;

    QPointer<DistanceWidget> distanceWidget;
    QPointer<GlassesWidget> glassesWidget;

signals:
    void distanceChanged(double distance);
    void glassesChanged(GlassesWidget::Glasses glasses);
    void clearCurrentStep();

public slots:
    void disableSettings();
    void enableSettings();
};
