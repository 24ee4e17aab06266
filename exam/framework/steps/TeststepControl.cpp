/*
 * Keeps a step's distance and spectacle type in two selector widgets and holds no copy of them:
 * each getter reads a selector and each setter writes to one. Changes travel the other way, from a
 * selector's signal to the bar's own signal of the same meaning. Ranges given as plain numbers go
 * through validRange before the cast to the enum.
 */
#include "framework/steps/TeststepControl.h"

#include "framework/widgets/DistanceWidget.h"

#include <QComboBox>

TeststepControl::TeststepControl(bool distanceEnabled, bool glassesEnabled, int range)
    : distanceWidget(
          new DistanceWidget(static_cast<GlobalRanges::Range>(GlobalRanges::validRange(range)), distanceEnabled)),
      glassesWidget(new GlassesWidget(glassesEnabled)) {
    connect(distanceWidget, &DistanceWidget::changed, this,
            [this](double distance, GlobalRanges::Range) { emit distanceChanged(distance); });
    connect(glassesWidget, &GlassesWidget::changed, this, &TeststepControl::glassesChanged);
}

TeststepControl::~TeststepControl() {
    delete distanceWidget.data();
    delete glassesWidget.data();
}

void TeststepControl::setRange(int range) {
    // The restriction is lifted before the range is set and put back after it, so only this one
    // call runs unrestricted.
    distanceWidget->restrictToRange = false;
    distanceWidget->setRange(static_cast<GlobalRanges::Range>(GlobalRanges::validRange(range)));
    distanceWidget->restrictToRange = true;
}

int TeststepControl::range() const { return distanceWidget->range; }

void TeststepControl::setDistance(double distance, GlobalRanges::Range range) {
    distanceWidget->setDistance(distance, range);
}

double TeststepControl::distance() const { return distanceWidget->distances.currentValue(); }

void TeststepControl::setGlasses(int index) {
    glassesWidget->combo->setCurrentIndex(GlassesWidget::glassesFrom(index));
}

int TeststepControl::glasses() const { return glassesWidget->combo->currentIndex(); }

bool TeststepControl::isDistanceInRange(double distance) const {
    // Neighbouring ranges share their border: 0.5 suits Near and Intermediate, 3.0 suits
    // Intermediate and Far. A distance of 6.5 suits none.
    switch (range()) {
    case GlobalRanges::Near: return distance <= 0.5;
    case GlobalRanges::Intermediate: return 0.5 <= distance && distance <= 3.0;
    case GlobalRanges::Far: return 3.0 <= distance && distance <= 6.0;
    default: return false;
    }
}

void TeststepControl::disableSettings() { distanceWidget->setControlsEnabled(false); }

void TeststepControl::enableSettings() { distanceWidget->setControlsEnabled(true); }
