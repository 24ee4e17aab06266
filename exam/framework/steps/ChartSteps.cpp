/*
 * Carries pass quotas from quota elements into a map sorted by key and back into new elements.
 */
#include "framework/steps/ChartSteps.h"

namespace charts {

QMap<double, int> readQuotas(const QuotasData& limits, const QString& key) {
    QMap<double, int> quotas;
    for (int i = 0; i < limits.childCount(); ++i) {
        const auto* quota = dynamic_cast<const QuotaData*>(limits.child(i));
        if (!quota) continue;
        // A key listed twice keeps its last percentage, and text that is not a number reads as 0.
        quotas.insert(quota->attributeText(key).toDouble(),
                      quota->attributeText(QStringLiteral("Quo")).toInt(nullptr, 10));
    }
    return quotas;
}

void writeQuotas(QuotasData& limits, const QMap<double, int>& quotas, void (QuotaData::*setKey)(double)) {
    for (auto it = quotas.cbegin(); it != quotas.cend(); ++it) {
        auto* quota = new QuotaData;
        (quota->*setKey)(it.key());
        quota->setQuo(it.value());
        limits.addChild(quota);
    }
}

}  // namespace charts
