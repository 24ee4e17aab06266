#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/SharedIcon.h"

#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/images/GuiImages.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QDebug>
#include <QIcon>
#include <QLabel>

namespace {

constexpr double kInfinity = 20.0;
constexpr double kNearest = 0.33;

QString numberText(double distance) { return QString::number(distance, 'g', 15); }

double presetDefault(int range) {
    switch (range) {
    case GlobalRanges::Near: return 0.4;
    case GlobalRanges::Intermediate: return 0.67;
    default: return 6.0;
    }
}

}  // namespace

DistanceWidget::DistanceWidget(GlobalRanges::Range newRange, bool enabled) : QWidget(nullptr) {
    setupUi(this);
    symbol_near->setIcon(sharedIcon(MIRELTA_GUI_IMAGES "media-seek-backward.png"));
    symbol_far->setIcon(sharedIcon(MIRELTA_GUI_IMAGES "media-seek-forward.png"));
    distance_slider->setTickPosition(QSlider::TicksAbove);
    distance_slider->setSingleStep(1);
    distance_slider->setPageStep(1);
    distance_slider->setTracking(false);
    distance_slider->setFocusPolicy(Qt::NoFocus);

    connect(symbol_near, &QPushButton::clicked, this, &DistanceWidget::decrement);
    connect(symbol_far, &QPushButton::clicked, this, &DistanceWidget::increment);
    connect(distance_slider, &QSlider::valueChanged, this, &DistanceWidget::updateDistanceDisplay);
    connect(distance_slider, &QSlider::valueChanged, this, &DistanceWidget::valueChanged);

    valueLabel = new QLabel(QStringLiteral("0.0"));
    setRange(newRange);
    setDistance(-1.0, newRange);
    setControlsEnabled(enabled);
}

DistanceWidget::~DistanceWidget() { delete valueLabel.data(); }

void DistanceWidget::setRange(GlobalRanges::Range newRange) {
    range = newRange;
    distances = *GlobalRanges::range(restrictToRange ? newRange : GlobalRanges::AllRanges);
    distance_slider->setRange(0, distances.count() - 1);
    distance_slider->setValue(distances.currentIndex);
}

double DistanceWidget::presetDistance(int keyRange, int defaultRange) {
    return ExamPlatform::current()
        .folder()
        .setting(QStringLiteral("distance/") + QString::number(keyRange), presetDefault(defaultRange))
        .toDouble();
}

void DistanceWidget::setDistance(double distance, GlobalRanges::Range newRange) {
    if (range != newRange && range != GlobalRanges::AllRanges) return;
    if (presetLock) return;

    if (distance > 0) {
        distances.selectNearest(distance);
    } else if (newRange == GlobalRanges::NoRange || newRange == GlobalRanges::Infinity) {
        distances.setCurrentIndex(distances.count() - 1);
    } else {
        double preset = 0.0;
        if (newRange >= GlobalRanges::Near && newRange <= GlobalRanges::Far) preset = presetDistance(range, newRange);
        distances.selectNearest(preset);
    }
    if (initialDistance == -1.0) initialDistance = distance;

    // A locked selector keeps showing and reporting what it had.
    if (!distance_slider->isEnabledTo(this)) return;

    if (exactValue) {
        if (distance >= kInfinity || distance < 0)
            showInfinity();
        else
            showNumber(numberText(distance));
    } else {
        updateDistanceDisplay(distances.currentIndex);
    }
    distance_slider->setValue(distances.currentIndex);
}

void DistanceWidget::setControlsEnabled(bool enabled) {
    distance_slider->setEnabled(enabled);
    symbol_near->setEnabled(enabled);
    symbol_far->setEnabled(enabled);
}

QString DistanceWidget::distanceText() const { return valueLabel->text(); }

void DistanceWidget::decrement() {
    // Before the move, so that the move itself reaches the display.
    if (ZentraCom) ZentraCom->displayMovesEnabled = true;
    distance_slider->setValue(distance_slider->value() - 1);
}

void DistanceWidget::increment() {
    if (ZentraCom) ZentraCom->displayMovesEnabled = true;
    distance_slider->setValue(distance_slider->value() + 1);
}

void DistanceWidget::showInfinity() {
    valueLabel->setText(tr("unendlich"));
    if (distanceUnitLabel) distanceUnitLabel->hide();
}

void DistanceWidget::showNumber(const QString& text) {
    valueLabel->setText(text);
    if (distanceUnitLabel) distanceUnitLabel->show();
}

void DistanceWidget::updateDistanceDisplay(int index) {
    distances.setCurrentIndex(index);
    const double distance = distances.currentValue();
    if (distance < 0) {
        showInfinity();
        distances.setCurrentIndex(distances.count() - 1);
    } else if (distance >= kInfinity) {
        showInfinity();
    } else {
        showNumber(numberText(distance));
    }
}

void DistanceWidget::valueChanged(int index) {
    if (!exactValue) {
        updateDistanceDisplay(index);
        emit changed(distances.currentValue(), range);
        emit sigchanged();
        return;
    }

    const QString text = valueLabel->text();
    if (text == tr("unendlich")) {
        distances.selectNearest(kInfinity);
        emit changed(distances.currentValue(), range);
        emit sigchanged();
    } else {
        const double entered = text.toDouble();  // no number reads 0
        if (entered >= kNearest && entered < kInfinity) {
            emit changed(entered, range);
            emit sigchanged();
        } else if (entered == kInfinity) {
            distances.selectNearest(kInfinity);
            emit changed(distances.currentValue(), range);
            emit sigchanged();
            updateDistanceDisplay(index);
        } else if (entered < kNearest) {
            showNumber(QStringLiteral("0.33"));
            emit changed(kNearest, range);
            emit sigchanged();
            warnOutOfInterval();
        } else {
            showInfinity();
            emit changed(kInfinity, range);
            emit sigchanged();
            warnOutOfInterval();
        }
    }
    exactValue = false;
}

void DistanceWidget::warnOutOfInterval() {
    ExamPlatform::current().notifier().warning(
        parentWidget(), QStringLiteral("Zentra"),
        QStringLiteral("Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen"), tr("Ok"));
}

void DistanceWidget::cleanupDistanceInput() {
    qDebug().noquote() << "====== DistanceWidget::cleanupDistanceInput() ============ \r";
    exactValue = true;
    const double before = distances.currentValue();
    const QString text = valueLabel->text();
    distances.selectNearest(text == tr("unendlich") ? kInfinity : text.toDouble());
    distance_slider->setValue(distances.currentIndex);
    if (distances.currentValue() == before) valueChanged(distances.currentIndex);
}
