#pragma once
// The visual-acuity step ("Sehschärfe"): one acuity panel per eye of its
// "SehschaerfeK" elements, graded against the step's quotas and visus limit.
#include "framework/steps/TestStep.h"

#include <QMap>

class AcuityTestStep : public TestStep {
    Q_OBJECT

public:
    explicit AcuityTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;

    QMap<double, int> quotas;
    double visusLimit = -1.0;

public slots:
    void enter() override;
};
