#pragma once
// The acuity panel of one eye: the chart pages of its "SehschaerfeK"
// element, graded as the finest visus recognised against the step's visus
// limit.
#include "charts/ChartPanels.h"

#include <QMap>

class QHBoxLayout;
class StructureElement;
class SymbolTabWidget;

class AcuityTestGUI : public charts::VisusPagesPanel {
    Q_OBJECT

public:
    AcuityTestGUI(StructureElement* config, QMap<double, int>* quotas, double visusLimit);
    ~AcuityTestGUI() override;

    StructureElement* resultData(int eye) override;

public slots:
    void enter() override;
    void clear() override;

protected slots:
    void updateResult() override;

protected:
    // The acuity panel lays out the new picture's symbol boxes as well.
    void pictureStepped(SymbolGroupTestbox& group) override;

private:
    QHBoxLayout* tabsLayout;
    QMap<double, int>* quotas;
    double visusLimit;
};
