#pragma once
// What the chart steps share in reading their template element and in
// writing their result: the pass quotas, and the rule by which a chart
// element without an eye serves the eyes listed after it.
#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/StructureElement.h"

#include <QMap>
#include <QString>

namespace charts {

// The "Quo" percent of every quota element, keyed by its attribute `key`
// ("Vis" or "Kon").
QMap<double, int> readQuotas(const QuotasData& limits, const QString& key);

// The quota elements of a result, keyed again through `setKey`
// (QuotaData::setVis or QuotaData::setKon), added to `limits`.
void writeQuotas(QuotasData& limits, const QMap<double, int>& quotas, void (QuotaData::*setKey)(double));

// Calls addPanel(source, eye) for every element of type Config with an eye,
// in template order. An element without an eye describes the chart for the
// eyes listed after it: it takes each of their eyes and is their source.
template <class Config, class AddPanel>
void forEachEyeChart(StructureElement* stepData, AddPanel addPanel) {
    Config* shared = nullptr;
    for (int i = 0; i < stepData->childCount(); ++i) {
        auto* config = dynamic_cast<Config*>(stepData->child(i));
        if (!config) continue;
        const int eye = config->eyeMode();
        if (eye == Eyes::NoEye) {
            shared = config;
            continue;
        }
        Config* source = config;
        if (shared) {
            shared->setEyeMode(eye);
            source = shared;
        }
        addPanel(source, eye);
    }
}

}  // namespace charts
