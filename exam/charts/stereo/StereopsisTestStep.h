#pragma once
// The stereo step ("Stereotest"): one stereo panel per eye of its "StereoK"
// elements, graded against the quota "SLim".
#include "framework/steps/TestStep.h"

class StereopsisTestStep : public TestStep {
    Q_OBJECT

public:
    explicit StereopsisTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;

    int quota = 0;
    GlobalRanges::Range stepRange = GlobalRanges::NoRange;

public slots:
    void enter() override;
    void setNextCurTestPic() override;
    void setPrevCurTestPic() override;
    int getTestVisusCount() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCount();
};
