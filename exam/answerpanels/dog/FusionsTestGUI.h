#pragma once
// The fusion panel for both eyes: do the two strokes appear one above the
// other. Stored three-state.
#include "answerpanels/dog/ChoicePanel.h"

class FusionsConfigData;
class FusionsWidget;
class QCheckBox;

class FusionsTestGUI : public dog::ChoicePanel {
    Q_OBJECT

public:
    explicit FusionsTestGUI(FusionsConfigData* config);

    StructureElement* resultData(int eye) override;
    FusionsWidget* fusionsWidget() const;

    QCheckBox* yesBox;
    QCheckBox* noBox;

public slots:
    void enter() override;
};
