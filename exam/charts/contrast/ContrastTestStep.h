#pragma once
// The contrast-sensitivity step ("Kontrast") and the glare step
// ("Blendung"), the same test with the device's glare ring on. Both build
// one contrast panel per eye of their "KontrastK" elements; the minus and
// plus buttons of the main window step the contrast.
#include "charts/ChartStep.h"

#include <QMap>

class ContrastTestGUI;

// What both steps share: the eye elements, the quota map and the title.
class ContrastChartStep : public charts::ChartStep {
    Q_OBJECT

public:
    // The name, then the range and the combined chart visus; the name alone
    // for every range.
    QString title() override;

    QMap<double, int> quotas;
    // "KLim"; -1 without "Quoten". The glare step only hands it to its
    // panels.
    double contrastLimit = -1.0;

protected:
    ContrastChartStep(StructureElement* stepData, const QString& quotaKey, const charts::ChartShape& shape);
};

class ContrastTestStep : public ContrastChartStep {
    Q_OBJECT

public:
    explicit ContrastTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;

protected:
    QuotasData* resultLimits() override;
};

class GlareTestStep : public ContrastChartStep {
    Q_OBJECT

public:
    explicit GlareTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;

protected:
    QuotasData* resultLimits() override;
};
