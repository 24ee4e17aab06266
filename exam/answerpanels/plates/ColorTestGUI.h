#pragma once
// The colour plate panel of one eye: the plates drawn from the template's
// pool, shown one at a time on the device; the operator pages through them
// and ticks for each whether it was recognised. Passed when every plate was
// recognised, failed as soon as one was not.
#include "framework/steps/TestGUI.h"

#include <QList>
#include <QPointer>

#include <memory>

class ColorWidget;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class StructureElement;

class ColorTestGUI : public TestGUI {
    Q_OBJECT

public:
    // The ids of the answer boxes in `answerGroup`.
    enum Answer { Recognised = 0, NotRecognised = 1, Unanswered = 2 };

    explicit ColorTestGUI(StructureElement* config);
    ~ColorTestGUI() override;

    // A new "ColorK" holding the shown plates, sorted, with their answers
    // and the current plate; the caller owns it.
    StructureElement* resultData(int eye) override;

    bool allRecognised() const;
    bool anyNotRecognised() const;
    ColorWidget* currentWidget() const;

    QPointer<QLabel> picCountLabel;
    QCheckBox* checkOK;
    QCheckBox* checkNOK;
    std::unique_ptr<QCheckBox> checkNone;
    std::unique_ptr<QButtonGroup> answerGroup;
    QGridLayout* gridLayout;
    QList<ColorWidget*> plates;
    int currentPlate = 0;
    // Whether a click on an answer box is the operator's; false while the
    // panel itself is busy with an answer.
    bool acceptTicks = true;

public slots:
    void enter() override;
    void nextSubPic() override;
    void prevSubPic() override;
    void clear() override;
    // The operator clicked an answer box (`Answer` id).
    void updatePicStatus(int answer);

protected slots:
    void updateResult() override;

private:
    void createGui();
    void loadPlates(StructureElement* groups, int firstPick);
    void showPlate(int index);
    void showPlateState();
    void resetPlates();
};
