#pragma once
// The colour plate step on the device ("ColorK"): one plate panel per eye;
// the main window's picture buttons page through the current eye's plates
// and its counter shows "Bild n / m".
#include "framework/steps/TestStep.h"

class ColorTestStep : public TestStep {
    Q_OBJECT

public:
    explicit ColorTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;

public slots:
    void enter() override;
    void setNextCurTestPic() override;
    void setPrevCurTestPic() override;
    // Also hands the counter to every panel: an answer that moves on to the
    // next plate updates it.
    void setPicCountInfoLabel(QLabel* label) override;

private:
    void showCount(const TestGUI& panel);
};
