#pragma once
// The operator's chart of the 28 LEDs: the form "periteststepGuiClass" (the
// visual-field picture with a radio button over each LED) on a tab widget
// that never gets a tab and paints no frame of its own. One class per
// panel, each the same chart under its own name.
#include "answerpanels/perimetry/PeriLedModel.h"

#include "ui_periteststepGui.h"

#include <QTabWidget>

namespace peri {

// The form's 28 buttons, rbLed_1 first.
PeriLedModel::ChartButtons chartButtons(const Ui::periteststepGuiClass& form);

// The chart every panel carries: the form built on itself, its maximum
// size, and the LED style on its buttons. Built inside its panel, its style
// sheets are matched once; a chart moved into a panel later is matched
// again, widget by widget.
class ChartWidget : public QTabWidget, public Ui::periteststepGuiClass {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent = nullptr);
    PeriLedModel::ChartButtons buttons() const { return chartButtons(*this); }

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace peri

class PeriMonoLWidget : public peri::ChartWidget {
    Q_OBJECT

public:
    explicit PeriMonoLWidget(QWidget* parent = nullptr) : ChartWidget(parent) {}
};

class PeriMonoRWidget : public peri::ChartWidget {
    Q_OBJECT

public:
    explicit PeriMonoRWidget(QWidget* parent = nullptr) : ChartWidget(parent) {}
};

class PeriWidget : public peri::ChartWidget {
    Q_OBJECT

public:
    explicit PeriWidget(QWidget* parent = nullptr) : ChartWidget(parent) {}
};
