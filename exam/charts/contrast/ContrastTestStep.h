#pragma once
// The contrast-sensitivity step ("Kontrast") and the glare step
// ("Blendung"), the same test with the device's glare ring on. Both build
// one contrast panel per eye of their "KontrastK" elements; the minus and
// plus buttons of the main window step the contrast.
#include "framework/steps/TestStep.h"

#include <QMap>

class ContrastTestGUI;

// What both steps share: the eye elements, the quota map and the title.
class ContrastChartStep : public TestStep {
    Q_OBJECT

public:
    QMap<double, int> quotas;
    // "KLim"; -1 without "Quoten". The glare step only hands it to its
    // panels.
    double contrastLimit = -1.0;

protected:
    ContrastChartStep(StructureElement* stepData, const QString& quotaKey);
    // The name, then the range and the combined chart visus after the
    // separator; the name alone for every range.
    QString titleWith(const QString& separator);
};

class ContrastTestStep : public ContrastChartStep {
    Q_OBJECT

public:
    explicit ContrastTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;

public slots:
    void enter() override;
};

class GlareTestStep : public ContrastChartStep {
    Q_OBJECT

public:
    explicit GlareTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;

public slots:
    void enter() override;
};
