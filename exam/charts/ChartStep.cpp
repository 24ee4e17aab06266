/*
 * Gives chart steps their common behaviour out of a ChartShape, while derived classes supply
 * title() and, if wanted, resultLimits(). The shape is copied but its strings are only pointed to,
 * so they must outlive the step, as literals do.
 */
#include "charts/ChartStep.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

namespace charts {

ChartStep::ChartStep(const ChartShape& shape) : TestStep(0, 0, 1, 1), shape_(shape) {}

QString ChartStep::resultTitle() {
    QString text = title();
    text.replace(QStringLiteral("\n"), QString::fromLatin1(shape_.resultSeparator));
    return text;
}

StructureElement* ChartStep::resultData() {
    // Relies on the base step returning a TestStepData; the cast does not check it.
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(QString::fromLatin1(shape_.typ));
    if (QuotasData* limits = resultLimits()) data->addChild(limits);
    return data;
}

int ChartStep::testType() { return shape_.testType; }

void ChartStep::enter() {
    if (ZentraCom) ZentraCom->switchLights(shape_.glareRing);
    if (shape_.keepOccluder) keepOccluder = true;
    // Comes last, so that the base enter runs with the ring switched and keepOccluder set.
    TestStep::enter();
}

}  // namespace charts
