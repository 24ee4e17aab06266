#pragma once
// The glare recovery step ("Recovery"): one panel per "Recovery" element.
// An element without an eye is a template: it and every element after it
// build their panels from it, with the age preset by exam loading.
#include "answerpanels/recovery/RecoveryTicker.h"

#include "answerpanels/pattern/AnswerStep.h"

class RecoveryTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    RecoveryTestStep(StructureElement* element, int presetAge, RecoveryTickerFactory tickers = {});

    const QIcon& icon(bool done) override;
    QString name() override;

public slots:
    // The ring off, as every answer-panel step; sent also when the link
    // remembers it off while a cleared measurement left it on.
    void enter() override;
};
