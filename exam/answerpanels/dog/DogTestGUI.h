#pragma once
// The DOG panel for both eyes: were the letters "DOG" read correctly, and if
// not, did they run together or apart. Stored as the answer's number.
#include "answerpanels/dog/ChoicePanel.h"

class DogConfigData;
class DogWidget;
class QCheckBox;
class QLabel;

class DogTestGUI : public dog::ChoicePanel {
    Q_OBJECT

public:
    // Answer numbers as stored in "TestOK".
    enum Answer { NoAnswer = 0, Yes = 1, Converging = 2, Diverging = 3 };

    explicit DogTestGUI(DogConfigData* config);

    StructureElement* resultData(int eye) override;

    DogWidget* dogWidget() const;
    QCheckBox* yesBox;
    QCheckBox* convergingBox;
    QCheckBox* divergingBox;
    QLabel* convergingHint;
    QLabel* divergingHint;

public slots:
    void enter() override;
};
