#pragma once
// The stereo step ("Stereotest"): one stereo panel per eye of its "StereoK"
// elements, graded against the quota "SLim".
#include "charts/ChartStep.h"

class StereopsisTestStep : public charts::ChartStep {
    Q_OBJECT

public:
    explicit StereopsisTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;

    int quota = 0;
    GlobalRanges::Range stepRange = GlobalRanges::NoRange;

public slots:
    void setNextCurTestPic() override;
    void setPrevCurTestPic() override;
    int getTestVisusCount() override;

protected:
    QuotasData* resultLimits() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showCount();
};
