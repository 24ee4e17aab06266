#pragma once
// The visual-field panels: one LED after another in random order, and for
// each the operator presses "erkannt" or "nicht erkannt". A panel passes
// when every LED of its set was seen. It starts cleared whatever its
// element holds.
#include "answerpanels/perimetry/PeriPanelRun.h"
#include "answerpanels/perimetry/PeriWidgets.h"

#include "framework/steps/TestGUI.h"

class PeriConfigData;
class PeriLedConfigData;
class PeriMonoLConfigData;
class PeriMonoRConfigData;
class QHideEvent;

namespace peri {

// What the three panels are: the chart with its run, the answer slots and
// the leave. A panel class names its field, its chart, the class of its
// stored element and its texts, translated in its own context.
class Panel : public TestGUI {
    Q_OBJECT

public:
    StructureElement* resultData(int eye) override;
    // The picture on the inner display and the chart's colours again.
    void enter() override;
    void forgetDeviceState() override { run.forgetDeviceState(); }

    ChartWidget* chart;
    PanelRun run;

public slots:
    void clear() override;
    void slotOkButton();
    void slotFailButton();

protected slots:
    void updateResult() override;

protected:
    // `makeChart` builds the panel's chart inside the panel it is given.
    // `newElement` makes an empty element of the panel's configuration
    // class. A panel that `gradesWhenCleared` shows (and so reports) its
    // grade again on every clear.
    Panel(Field field, ChartWidget* (*makeChart)(QWidget* panel), PeriLedConfigData* (*newElement)(), PanelTexts texts,
          bool gradesWhenCleared);

    // Leaving the step (or the window) must not leave a LED burning.
    void hideEvent(QHideEvent* event) override;

private:
    PeriLedConfigData* (*newElement)();
    bool gradesWhenCleared;
};

}  // namespace peri

// The panel of the left eye: LEDs 0 to 7 and 12 to 14.
class PeriMonoLTestGUI : public peri::Panel {
    Q_OBJECT

public:
    explicit PeriMonoLTestGUI(PeriMonoLConfigData* element);
};

// The panel of the right eye: LEDs 16 to 22 and 24 to 27.
class PeriMonoRTestGUI : public peri::Panel {
    Q_OBJECT

public:
    explicit PeriMonoRTestGUI(PeriMonoRConfigData* element);
};

// The panel of both eyes: all 28 LEDs. Clearing it reports nothing.
class PeriTestGUI : public peri::Panel {
    Q_OBJECT

public:
    explicit PeriTestGUI(PeriConfigData* element);
};
