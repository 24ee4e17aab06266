#pragma once
// The stereo panel of one eye: the pages of its pictures, graded as the
// smallest disparity recognised against the step's quota.
#include "framework/steps/TestGUI.h"

class StereoTabWidget;
class StructureElement;

class StereopsisTestGUI : public TestGUI {
    Q_OBJECT

public:
    StereopsisTestGUI(StructureElement* config, int quota);

    StructureElement* resultData(int eye) override;
    void refreshSymbols() override;

    StereoTabWidget* tabs;
    int quota;

public slots:
    void enter() override;
    void nextSubPic() override;
    void prevSubPic() override;
    int getTestVisusCount() override;
    void clear() override;
    void updateResult() override;

private:
    void countPictures();
};
