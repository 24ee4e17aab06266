/*
 * Shows the accommodation pages of one eye and turns the free distance set on the control bar's
 * DistanceWidget into dioptre texts. freeDistance is the panel's own copy: enter() writes it to
 * the widget, and updateResult() reads it back and derives the texts. Two flags keep the panel's
 * own writes to the widget from counting as answers: active is off while enter() sets it,
 * reportChanges while clear() does. The widget is reachable only once setControl() has supplied
 * the bar.
 */
#include "charts/akkomo/AkkomoTestGUI.h"

#include "charts/ChartPanels.h"
#include "framework/steps/TeststepControl.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/widgets/DistanceWidget.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/TestConfigElements.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <cmath>

// Both flags are switched just for the setDistance() call and then put to fixed values, not to
// what they were before. The widget's current range is passed back to it, so that only the
// distance is given anew. A null widget is ignored.
void setEnteredDistance(DistanceWidget* widget, double distance) {
    if (!widget) return;
    widget->presetLock = false;
    widget->exactValue = true;
    widget->setDistance(distance, widget->range);
    widget->presetLock = true;
    widget->exactValue = false;
}

AkkomoTestGUI::AkkomoTestGUI(StructureElement* config, QMap<double, int>* quotas, double visusLimit)
    : VisusPagesPanel(new SymbolTabWidget(true, true, 0, quotas)),
      accommodationLabel(new QLabel),
      grid(new QGridLayout),
      quotas(quotas),
      visusLimit(visusLimit) {
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: 25px }"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0, 3, 1, Qt::AlignLeft);
    grid->addWidget(tabs, 0, 1, Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"), 11);
    font.setWeight(QFont::Bold);
    accommodationLabel->setFont(font);
    grid->addWidget(accommodationLabel, 1, 1, Qt::AlignCenter);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    grid->addItem(new QSpacerItem(35, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2, 3, 1, Qt::AlignRight);
    setTestLayout(grid);
    setFocusProxy(tabs);
    // Preset here because the updateResult() at the end of the constructor returns early: the
    // panel is not visible yet.
    longText = tr("unvollständig");
    connect(tabs, &QTabWidget::currentChanged, this, &AkkomoTestGUI::enter);
    connect(tabs, &SymbolTabWidget::subTabChanged, this, &AkkomoTestGUI::enter);
    connect(tabs, &SymbolTabWidget::valueEntered, this, &AkkomoTestGUI::updateResult);
    const auto* data = dynamic_cast<const AkkomoConfigData*>(config);
    // The element holds hundredths, so a range of 200 becomes 2.0. This precedes the page loading,
    // during which the connections above can already run enter().
    if (data) freeDistance = data->guiRange() * 0.01;
    ownDistance = freeDistance > 0;
    const auto* eyeData = dynamic_cast<const ConfigData*>(config);
    if (config)
        tabs->loadPagesSmall(config->findElement(PictureGroupsData::tag()), eyeData ? eyeData->eyeMode() : Eyes::NoEye);
    updateResult();
}

AkkomoTestGUI::~AkkomoTestGUI() {
    delete tabs;
    tabs = nullptr;
}

// Null as long as there is no control bar, so callers must test the result before using it.
DistanceWidget* AkkomoTestGUI::distanceWidget() const { return control ? control->distanceWidget.data() : nullptr; }

void AkkomoTestGUI::setControl(TeststepControl* bar) {
    control = bar;
    // ownDistance was settled in the constructor, so the widget is preset only if the element
    // itself gave a positive distance; otherwise it keeps its value.
    if (ownDistance) {
        setEnteredDistance(distanceWidget(), freeDistance);
        updateResult();
    }
}

// Halves go up, because 0.5 is added before the floor: 0.25 becomes 0.3 and -0.25 becomes -0.2.
double AkkomoTestGUI::roundTenth(double x) { return std::floor(10.0 * x + 0.5) * 0.1; }

AccommodationTexts AkkomoTestGUI::texts(double d) {
    // Each value is computed from the rounded one before it, so that the printed figures follow
    // from one another. For d = 2, a is 0.5, g is 0.25 rounded to 0.3, and f is 1 / 0.3 rounded to
    // 3.3.
    const double a = roundTenth(1.0 / d);
    const double g = roundTenth(a * 0.5);
    const double f = roundTenth(1.0 / g);
    const QString aText = QString::number(a, 'f', 1);
    const QString gText = QString::number(g, 'f', 1);
    // Beyond 19 the distance is written as unlimited. Up to there the 'g' format drops trailing
    // zeros, so 2.0 is printed as 2m.
    const QString dShort = d > 19 ? tr("U") : QString::number(d, 'g', 6) + QStringLiteral("m");
    const QString dLong = d > 19 ? tr("unendlich") : QString::number(d, 'g', 6) + QStringLiteral("m");
    const QString fShort = f > 19 ? tr("U") : QString::number(f, 'g', 6) + tr("m");
    const QString fLong = f > 19 ? tr("unendlich") : QString::number(f, 'g', 6) + tr("m");
    AccommodationTexts t;
    t.shortText = tr("Max") + QStringLiteral(" ") + aText + tr("dpt") + QStringLiteral("/") + dShort +
                  QStringLiteral("\n") + tr("Gbr") + QStringLiteral(" ") + gText + tr("dpt") + QStringLiteral("/") +
                  fShort;
    t.longText = tr("Max.  Akkommodation") + QStringLiteral(":   ") + aText + tr("dpt") + QStringLiteral("  -  ") +
                 tr("freie Strecke") + QStringLiteral(":   ") + dLong + QStringLiteral("\n") +
                 tr("Gebr. Akkommodation") + QStringLiteral(":   ") + gText + tr("dpt") + QStringLiteral("  -  ") +
                 tr("freie Strecke") + QStringLiteral(":   ") + fLong;
    return t;
}

void AkkomoTestGUI::updateResult() {
    // A hidden panel, or one in the middle of enter(), must stop here, since the lines below
    // overwrite freeDistance with the widget's value.
    if (!isVisible() || !active) return;
    if (!control) {
        setResult(tr("unvollständig"), Incomplete);
        TestGUI::updateResult();
        accommodationLabel->setText(tr("unvollständig"));
        return;
    }
    const double d = distanceWidget() ? distanceWidget()->distances.currentValue() : -1.0;
    freeDistance = d;
    qDebug().noquote() << "AkkomoTestGUI::updateResult free distance" << d << "\r";
    const AccommodationTexts t = texts(d);
    setResult(t.shortText, Passed);
    longText = t.longText;
    accommodationLabel->setText(longText);
    // With reportChanges off, as during the reset in clear(), the texts still follow the widget
    // but the base class is not told.
    if (reportChanges) {
        setResult(t.shortText, Passed);
        TestGUI::updateResult();
    }
    // Unlike other tests, the distance stays adjustable after an answer.
    if (distanceWidget()) distanceWidget()->setControlsEnabled(true);
}

QString AkkomoTestGUI::accommodationText() { return longText; }

void AkkomoTestGUI::enter() {
    // Inactive while the widget is set, so that entering does not grade.
    active = false;
    // A freeDistance of 0 means that no distance is known, and the widget then keeps its own.
    if (freeDistance != 0 && control) setEnteredDistance(distanceWidget(), freeDistance);
    active = true;
    charts::showPage(*this, *tabs, charts::PageGrid::Small, "AkkomoTestGUI");
}

void AkkomoTestGUI::clear() {
    tabs->clearContents();
    reportChanges = false;
    DistanceWidget* widget = distanceWidget();
    if (widget) {
        const bool sliderEnabled = widget->distance_slider->isEnabled();
        // The slider is enabled only while the distance is reset; its former state is put back
        // afterwards.
        widget->distance_slider->setEnabled(true);
        if (freeDistance != 0 && freeDistance != 2.0) setEnteredDistance(widget, 2.0);
        widget->distance_slider->setEnabled(sliderEnabled);
    }
    reportChanges = true;
    TestGUI::clear();
    accommodationLabel->setText(QString());
    // Set at the end, so that 2.0 holds even without a widget or after an updateResult() on the
    // way. The next enter() writes it to the widget.
    freeDistance = 2.0;
}

StructureElement* AkkomoTestGUI::resultData(int eye) {
    auto* data = new AkkomoConfigData;
    data->setEyeMode(eye);
    // Back to the hundredths the constructor reads: 2.0 is stored as 200.
    data->setGuiRange(static_cast<int>(freeDistance * 100));
    data->addChild(tabs->resultData());
    return data;
}
