#pragma once
// The hyperopia step ("Hyperopie"): one hyperopia panel per eye of its
// "HyperopieK" elements; the panels position the display themselves.
#include "charts/ChartStep.h"

class HyperopiaTestStep : public charts::ChartStep {
    Q_OBJECT

public:
    explicit HyperopiaTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;

    // "Bereich" of the template step: the titles name it, not the bar's.
    int stepRange = 0;

public slots:
    void enter() override;
    QString getNextDPT() override;
    QString getPrevDPT() override;
};
