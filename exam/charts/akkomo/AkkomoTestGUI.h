#pragma once
// The accommodation panel of one eye: a chart of small symbols, read at the
// nearest distance the operator finds with the step's distance widget. The
// free distance d gives the maximal accommodation A = 1/d, the usable one
// G = A/2 and its free distance 1/G; there is no pass or fail.
#include "charts/ChartPanels.h"

#include <QMap>
#include <QString>

class DistanceWidget;
class QGridLayout;
class QLabel;
class StructureElement;
class SymbolTabWidget;
class TeststepControl;

// The short (result table) and long (panel) texts of a free distance.
struct AccommodationTexts {
    QString shortText;
    QString longText;
};

class AkkomoTestGUI : public charts::VisusPagesPanel {
    Q_OBJECT

public:
    AkkomoTestGUI(StructureElement* config, QMap<double, int>* quotas, double visusLimit);
    ~AkkomoTestGUI() override;

    StructureElement* resultData(int eye) override;
    virtual QString accommodationText();

    void setControl(TeststepControl* control);
    static AccommodationTexts texts(double freeDistance);
    // One decimal, halves upwards.
    static double roundTenth(double x);

    TeststepControl* control = nullptr;
    double freeDistance = 0.0;
    bool ownDistance = false;
    bool reportChanges = true;
    QString longText;
    // The long result text below the chart (the base's result label goes to
    // the main window's table).
    QLabel* accommodationLabel;

public slots:
    void enter() override;
    void clear() override;
    void updateResult() override;

private:
    DistanceWidget* distanceWidget() const;

    QGridLayout* grid;
    QMap<double, int>* quotas;
    double visusLimit;
};

// Sets the widget to the value as if the operator had entered it: the
// preset lock is lifted for the call and the value shown exactly.
void setEnteredDistance(DistanceWidget* widget, double distance);
