#pragma once
// The hyperopia panel of one eye: a chart read first at the step's distance
// ("fern"), then through +0.5, +1.0 and +1.5 dioptres, the display moved to
// each lens step's position. Any same-or-better answer makes the eye
// suspect of hyperopia; worse answers alone grade it normal-sighted.
#include "framework/steps/TestGUI.h"

#include <QList>
#include <QMap>

class HyperopiaTestWidget;
class QGridLayout;
class StructureElement;
class SymbolTabWidget;
class TestStep;

class HyperopiaTestGUI : public TestGUI {
    Q_OBJECT

public:
    HyperopiaTestGUI(StructureElement* config, TestStep* step);
    ~HyperopiaTestGUI() override;

    StructureElement* resultData(int eye) override;

    void dptPlus();
    void dptMinus();
    int currentDptIndex() const;

    TestStep* ownerStep;
    SymbolTabWidget* chart;
    myTabWidgt* dptTabs;
    QList<double> dioptres;
    QMap<double, HyperopiaTestWidget*> answers;

public slots:
    void enter() override;
    void nextSubPic() override;
    void prevSubPic() override;
    void setTestVisusMinus() override;
    void setTestVisusPlus() override;
    bool existsBiggerVisus() override;
    bool existsSmallerVisus() override;
    int getTestVisusCount() override;
    int getCurntTestIdx() override;
    QString getNextDPT() override;
    QString getPrevDPT() override;
    void clear() override;
    void updateResult() override;
    void enterSubStep(int index);

private:
    QGridLayout* grid;
};
