#include "model/SharedTexts.h"

namespace {
// Cheap on texts of a few letters; the bounded probing keeps an unlucky or
// hostile spread of values from costing more than the copies themselves.
uint hashOf(QStringView text) {
    uint hash = 2166136261u;
    for (QChar c : text) hash = (hash ^ c.unicode()) * 16777619u;
    return hash ^ (hash >> 15);
}
}  // namespace

QString SharedTexts::take(QStringView text) {
    if (text.isEmpty() || text.size() > MaxLength) return text.toString();
    const uint hash = hashOf(text);
    for (int probe = 0; probe < Probes; ++probe) {
        QString& slot = kept[(hash + uint(probe)) % Slots];
        if (slot.isNull()) {
            slot = text.toString();
            return slot;
        }
        if (slot.size() == text.size() && QStringView(slot) == text) return slot;
    }
    return text.toString();
}
