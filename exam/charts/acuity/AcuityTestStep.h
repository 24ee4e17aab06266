#pragma once
// The visual-acuity step ("Sehschärfe"): one acuity panel per eye of its
// "SehschaerfeK" elements, graded against the step's quotas and visus limit.
#include "charts/ChartStep.h"

#include <QMap>

class AcuityTestStep : public charts::ChartStep {
    Q_OBJECT

public:
    explicit AcuityTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;

    QMap<double, int> quotas;
    double visusLimit = -1.0;

protected:
    QuotasData* resultLimits() override;
};
