#include "framework/widgets/DistanceWidgetH.h"
#include "framework/widgets/SharedIcon.h"
#include "framework/images/GuiImages.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QIcon>

namespace {

constexpr double kInfinity = 20.0;
constexpr double kNearest = 0.33;
// Without a stored preset a selector starts on its range's farthest entry.
constexpr double kNoPreset = 100.0;

QString numberText(double distance) { return QString::number(distance, 'g', 15); }

}  // namespace

DistanceWidgetH::DistanceWidgetH(GlobalRanges::Range newRange, bool enabled) : QWidget(nullptr) {
    setupUi(this);
    symbol_far->setIcon(sharedIcon(MIRELTA_GUI_IMAGES "Icon_Left.png"));
    symbol_near->setIcon(sharedIcon(MIRELTA_GUI_IMAGES "Icon_Right.png"));
    connect(symbol_near, &QPushButton::clicked, this, &DistanceWidgetH::decrement);
    connect(symbol_far, &QPushButton::clicked, this, &DistanceWidgetH::increment);
    connect(distance_slider, &QSlider::sliderMoved, this, &DistanceWidgetH::updateDistanceDisplay);
    connect(distance_slider, &QSlider::valueChanged, this, &DistanceWidgetH::valueChanged);

    distance_indicator->setText(QStringLiteral("0.0"));
    distance_slider->setTickPosition(QSlider::TicksAbove);
    distance_slider->setSingleStep(1);
    distance_slider->setPageStep(1);

    setRange(newRange);
    setDistance(-1.0, newRange);
    distance_slider->setEnabled(enabled);
    symbol_near->setEnabled(enabled);
    symbol_far->setEnabled(enabled);
}

void DistanceWidgetH::setRange(GlobalRanges::Range newRange) {
    range = newRange;
    distances = *GlobalRanges::range(restrictToRange ? newRange : GlobalRanges::AllRanges);
    distance_slider->setRange(0, distances.count() - 1);
    distance_slider->setValue(distances.currentIndex);
}

void DistanceWidgetH::setDistance(double distance, GlobalRanges::Range newRange) {
    if (range != newRange && range != GlobalRanges::AllRanges) return;

    if (distance > 0) {
        distances.selectNearest(distance);
    } else if (newRange == GlobalRanges::Infinity) {
        distances.setCurrentIndex(distances.count() - 1);
    } else {
        const double preset = ExamPlatform::current()
                                  .defaults()
                                  .value(QStringLiteral("distance/") + QString::number(range), kNoPreset)
                                  .toDouble();
        distances.selectNearest(preset);
    }
    if (initialDistance == -1.0) initialDistance = distance;

    if (!distance_slider->isEnabledTo(this)) return;

    // "No distance" has no value to show as entered: the selector shows and
    // reports the entry it chose, as outside exact-value mode.
    if (exactValue && !(distance > 0)) exactValue = false;

    if (exactValue) {
        distance_indicator->setText(distance >= kInfinity ? tr("unendlich") : numberText(distance));
    } else {
        updateDistanceDisplay(distances.currentIndex);
    }
    distance_slider->setValue(distances.currentIndex);
}

void DistanceWidgetH::emitChanged() {
    updateDistanceDisplay(distances.currentIndex);
    emit changed(distances.currentValue(), range);
}

QString DistanceWidgetH::distanceText() const { return distance_indicator->text(); }

void DistanceWidgetH::decrement() {
    exactValue = false;
    if (ZentraCom) ZentraCom->displayMovesEnabled = true;
    distance_slider->setValue(distance_slider->value() + 1);
}

void DistanceWidgetH::increment() {
    exactValue = false;
    if (ZentraCom) ZentraCom->displayMovesEnabled = true;
    distance_slider->setValue(distance_slider->value() - 1);
}

void DistanceWidgetH::showInfinity() {
    distance_indicator->setText(tr("unendlich"));
    label_2->hide();
}

void DistanceWidgetH::showNumber(const QString& text) {
    distance_indicator->setText(text);
    label_2->show();
}

void DistanceWidgetH::updateDistanceDisplay(int index) {
    distances.setCurrentIndex(index);
    const double distance = distances.currentValue();
    if (distance < 0) return;
    if (distance >= kInfinity)
        showInfinity();
    else
        showNumber(numberText(distance));
}

void DistanceWidgetH::valueChanged(int index) {
    if (!exactValue) {
        updateDistanceDisplay(index);
        emit changed(distances.currentValue(), range);
        return;
    }

    const QString text = distance_indicator->text();
    double reported = 0.0;
    if (text == tr("unendlich")) {
        distances.selectNearest(kInfinity);
        reported = distances.currentValue();
        emit changed(reported, range);
    } else {
        const double entered = text.toDouble();  // no number reads 0
        if (entered >= kNearest && entered < kInfinity) {
            reported = entered;
            emit changed(entered, range);
        } else if (entered == kInfinity) {
            distances.selectNearest(kInfinity);
            reported = distances.currentValue();
            emit changed(reported, range);
            updateDistanceDisplay(index);
        } else if (entered < kNearest) {
            showNumber(QStringLiteral("0.33"));
            reported = kNearest;
            emit changed(kNearest, range);
            warnOutOfInterval();
        } else {
            showInfinity();
            reported = kInfinity;
            emit changed(kInfinity, range);
            warnOutOfInterval();
        }
    }
    if (distance_indicator->text() == tr("unendlich") || reported == kInfinity)
        label_2->hide();
    else if (reported >= kNearest && reported < kInfinity)
        label_2->show();
    exactValue = false;
}

void DistanceWidgetH::warnOutOfInterval() {
    ExamPlatform::current().notifier().warning(
        parentWidget(), tr("Mirelta"), tr("Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen."),
        tr("Ok"));
}

void DistanceWidgetH::cleanupDistanceInput() {
    exactValue = true;
    const QString text = distance_indicator->text();
    distances.selectNearest(text == tr("unendlich") ? kInfinity : text.toDouble());
    updateDistanceDisplay(distances.currentIndex);
    distance_slider->setValue(distances.currentIndex);
}
