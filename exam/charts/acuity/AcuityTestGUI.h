#pragma once
// The acuity panel of one eye: the chart pages of its "SehschaerfeK"
// element, graded as the finest visus recognised against the step's visus
// limit.
#include "framework/steps/TestGUI.h"

#include <QMap>

class QHBoxLayout;
class StructureElement;
class SymbolTabWidget;

class AcuityTestGUI : public TestGUI {
    Q_OBJECT

public:
    AcuityTestGUI(StructureElement* config, QMap<double, int>* quotas, double visusLimit);
    ~AcuityTestGUI() override;

    StructureElement* resultData(int eye) override;
    void refreshSymbols() override;

    SymbolTabWidget* tabs;

public slots:
    void enter() override;
    void nextSubPic() override;
    void prevSubPic() override;
    void setTestVisusMinus() override;
    void setTestVisusPlus() override;
    bool existsBiggerVisus() override;
    bool existsSmallerVisus() override;
    int getTestVisusCount() override;
    void clear() override;

protected slots:
    void updateResult() override;

private:
    void stepPicture(int step);

    QHBoxLayout* tabsLayout;
    QMap<double, int>* quotas;
    double visusLimit;
};
