#pragma once
// The astigmatism panel of one eye. A ticked line of the fan means "Ja"
// (one line looks sharper: not passed); "Nein" unticks every line (passed).
// Stored as the three-state answer in "TestOK" and the ticked line in
// "TestAngle".
#include "framework/steps/TestGUI.h"

class AstigmatismConfigData;
class AstigmatismWidget;
class QCheckBox;
class QLabel;

class AstigmatismTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit AstigmatismTestGUI(AstigmatismConfigData* config);

    StructureElement* resultData(int eye) override;
    // The highest-numbered ticked line, -1 when none.
    int tickedLine() const;
    // "Nein" 1, else "Ja" 0, else -1.
    int answerCode() const;

    AstigmatismWidget* lineForm;
    QLabel* questionLabel;
    QCheckBox* yesBox;
    QCheckBox* noBox;
    // Off while the panel itself changes its boxes, so that the toggles
    // this causes do not regrade half way.
    bool updateEnabled = true;

public slots:
    void enter() override;
    // Every box unticked, "unvollständig"; emits nothing, so that a reset
    // of the step does not lock its settings again.
    void clear() override;
    void clearCheckboxes();
    void slotChangeResult();

protected slots:
    void updateResult() override;

private:
    // Sets the result from the ticked boxes; reports nothing.
    void grade();
    bool anyLineTicked() const;
};
