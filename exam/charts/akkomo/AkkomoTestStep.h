#pragma once
// The near-point accommodation step ("Akkommodation"): one accommodation
// panel per eye of its "Akkommodation" elements. Each panel keeps its own
// free distance and puts it back into the shared distance widget when its
// eye comes up again.
#include "charts/ChartStep.h"

#include <QMap>

class AkkomoTestStep : public charts::ChartStep {
    // No meta-object of its own: texts use the base's translation context.
public:
    explicit AkkomoTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    void enter() override;

    QMap<double, int> quotas;
    double visusLimit = -1.0;

protected:
    QuotasData* resultLimits() override;
};
