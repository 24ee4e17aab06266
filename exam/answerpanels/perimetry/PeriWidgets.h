#pragma once
// The operator's chart of the 28 LEDs: the form "periteststepGuiClass" (the
// visual-field picture with a radio button over each LED) on a tab widget
// that never gets a tab and paints no frame of its own. One class per
// panel, alike apart from the name.
#include "PeriLedModel.h"

#include "ui_periteststepGui.h"

#include <QTabWidget>

namespace peri {

// The form's 28 buttons, rbLed_1 first.
PeriLedModel::ChartButtons chartButtons(const Ui::periteststepGuiClass& form);

}  // namespace peri

class PeriMonoLWidget : public QTabWidget, public Ui::periteststepGuiClass {
    Q_OBJECT

public:
    PeriMonoLWidget();
    PeriLedModel::ChartButtons buttons() const { return peri::chartButtons(*this); }

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PeriMonoRWidget : public QTabWidget, public Ui::periteststepGuiClass {
    Q_OBJECT

public:
    PeriMonoRWidget();
    PeriLedModel::ChartButtons buttons() const { return peri::chartButtons(*this); }

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PeriWidget : public QTabWidget, public Ui::periteststepGuiClass {
    Q_OBJECT

public:
    PeriWidget();
    PeriLedModel::ChartButtons buttons() const { return peri::chartButtons(*this); }

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

protected:
    void paintEvent(QPaintEvent* event) override;
};
