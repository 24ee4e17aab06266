#pragma once
// The duochrome panel for both eyes: do the small circles look sharper on
// the green or on the red field. Stored three-state.
#include "answerpanels/dog/ChoicePanel.h"

class DuochromeConfigData;
class DuochromeWidget;
class QCheckBox;

class DuochromeTestGUI : public dog::ChoicePanel {
    Q_OBJECT

public:
    explicit DuochromeTestGUI(DuochromeConfigData* config);

    StructureElement* resultData(int eye) override;
    DuochromeWidget* duochromeWidget() const;

    QCheckBox* greenBox;
    QCheckBox* redBox;

public slots:
    void enter() override;
};
