#pragma once
// The visual-field panels: one LED after another in random order, and for
// each the operator presses "erkannt" or "nicht erkannt". A panel passes
// when every LED of its set was seen. It starts cleared whatever its
// element holds.
#include "PeriPanelRun.h"
#include "PeriWidgets.h"

#include "framework/steps/TestGUI.h"

class PeriConfigData;
class PeriMonoLConfigData;
class PeriMonoRConfigData;
class QHideEvent;

// The panel of the left eye: LEDs 0 to 7 and 12 to 14.
class PeriMonoLTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit PeriMonoLTestGUI(PeriMonoLConfigData* element);

    StructureElement* resultData(int eye) override;
    // The picture on the inner display and the chart's colours again.
    void enter() override;
    void forgetDeviceState() override { run.forgetDeviceState(); }

    PeriMonoLWidget* chart;
    peri::PanelRun run;

public slots:
    void clear() override;
    void slotOkButton();
    void slotFailButton();

protected slots:
    void updateResult() override;

protected:
    // Leaving the step (or the window) must not leave a LED burning.
    void hideEvent(QHideEvent* event) override;
};

// The panel of the right eye: LEDs 16 to 22 and 24 to 27.
class PeriMonoRTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit PeriMonoRTestGUI(PeriMonoRConfigData* element);

    StructureElement* resultData(int eye) override;
    // The picture on the inner display and the chart's colours again.
    void enter() override;
    void forgetDeviceState() override { run.forgetDeviceState(); }

    PeriMonoRWidget* chart;
    peri::PanelRun run;

public slots:
    void clear() override;
    void slotOkButton();
    void slotFailButton();

protected slots:
    void updateResult() override;

protected:
    // Leaving the step (or the window) must not leave a LED burning.
    void hideEvent(QHideEvent* event) override;
};

// The panel of both eyes: all 28 LEDs.
class PeriTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit PeriTestGUI(PeriConfigData* element);

    StructureElement* resultData(int eye) override;
    // The picture on the inner display and the chart's colours again.
    void enter() override;
    void forgetDeviceState() override { run.forgetDeviceState(); }

    PeriWidget* chart;
    peri::PanelRun run;

public slots:
    void clear() override;
    void slotOkButton();
    void slotFailButton();

protected slots:
    void updateResult() override;

protected:
    // Leaving the step (or the window) must not leave a LED burning.
    void hideEvent(QHideEvent* event) override;
};
