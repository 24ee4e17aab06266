#pragma once
// The panel of one eye of a manual plate set test (Ishihara, Velhagen): the
// operator shows the printed plates and ticks whether the set was read
// correctly or wrongly. One design; each test gives its element class and
// its texts, translated in its own panel class.
#include "framework/steps/TestGUI.h"

#include <memory>

class PlateSetConfigData;
class QButtonGroup;
class QCheckBox;
class QVBoxLayout;
class StructureElement;

struct PlateSetPanelDesign {
    QString correct;     // the set was read correctly
    QString wrong;       // the set was read wrongly
    QString passed;      // "regelrecht"
    QString failed;      // "nicht regelrecht"
    QString incomplete;  // "unvollständig"
    // The test's own element class, or null.
    PlateSetConfigData* (*ownElement)(StructureElement* element);
    PlateSetConfigData* (*newElement)();
};

class PlateSetTestGUI : public TestGUI {
    Q_OBJECT

public:
    PlateSetTestGUI(StructureElement* config, PlateSetPanelDesign design);
    ~PlateSetTestGUI() override;

    // A new element of the test's class with Ok and Nok; the caller owns it.
    StructureElement* resultData(int eye) override;

    QVBoxLayout* boxLayout;
    QCheckBox* checkCorrect;
    QCheckBox* checkWrong;
    // Never shown: ticked by clear, so that the group holds no answer.
    std::unique_ptr<QCheckBox> checkNone;
    std::unique_ptr<QButtonGroup> answerGroup;

public slots:
    void enter() override;
    void clear() override;

protected slots:
    void updateResult() override;

private:
    void createGui();

    PlateSetPanelDesign design;
};
