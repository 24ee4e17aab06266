#pragma once
// The contrast panel of one eye, shared by the contrast and the glare step:
// the contrast chart pages of its "KontrastK" element, graded as the lowest
// contrast recognised against the step's contrast limit.
#include "framework/steps/TestGUI.h"

#include <QLabel>
#include <QMap>

class QVBoxLayout;
class StructureElement;
class SymbolTabWidget;

class ContrastTestGUI : public TestGUI {
    Q_OBJECT

public:
    ContrastTestGUI(StructureElement* config, QMap<double, int>* quotas, double contrastLimit);
    ~ContrastTestGUI() override;

    StructureElement* resultData(int eye) override;
    void refreshSymbols() override;
    // The visus of the chart pages: the smallest positive group level, a
    // single picture's own level, -1 without pages.
    double chartVisus() const;

    QLabel contrastLabel;
    SymbolTabWidget* tabs;

public slots:
    void enter() override;
    void nextSubPic() override;
    void prevSubPic() override;
    void setTestVisusMinus() override;
    void setTestVisusPlus() override;
    bool existsBiggerKontrast() override;
    bool existsSmallerKontrast() override;
    int getTestVisusCount() override;
    void clear() override;

protected slots:
    void updateResult() override;

private:
    void showContrast();

    QVBoxLayout* layout;
    QMap<double, int>* quotas;
    double contrastLimit;
};

// Folds one chart visus into a running minimum: a positive level replaces
// an unset or larger one; a level without symbols only an unset one.
double combineChartVisus(double current, double level);
