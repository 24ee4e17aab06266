#pragma once
// The Amsler grid panel of one eye: three questions answered "ja" or
// "nein". Every question starts unanswered; all three "ja" passes, any
// "nein" raises the suspicion of retinal damage.
#include "framework/steps/TestGUI.h"

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class StructureElement;

class AmslerTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit AmslerTestGUI(StructureElement* config);
    ~AmslerTestGUI() override;

    // A new "AmslerK" with the three answers as "Spot", "Square",
    // "Parallel"; the caller owns it.
    StructureElement* resultData(int eye) override;

    QGridLayout* gridLayout;
    QCheckBox* spotYes;
    QCheckBox* spotNo;
    QCheckBox* squareYes;
    QCheckBox* squareNo;
    QCheckBox* parallelYes;
    QCheckBox* parallelNo;
    // Never shown: ticked while their question is unanswered, so that the
    // exclusive groups can hold "no answer".
    std::unique_ptr<QCheckBox> spotNone;
    std::unique_ptr<QCheckBox> squareNone;
    std::unique_ptr<QCheckBox> parallelNone;
    std::unique_ptr<QButtonGroup> spotGroup;
    std::unique_ptr<QButtonGroup> squareGroup;
    std::unique_ptr<QButtonGroup> parallelGroup;

public slots:
    void enter() override;
    void clear() override;

protected slots:
    void updateResult() override;

private:
    struct Question {
        QCheckBox* yes;
        QCheckBox* no;
        QCheckBox* none;
    };
    // In row order: spot, square, parallel.
    std::array<Question, 3> questions() const;
    void createGui();
    void restore(StructureElement* config);
};
