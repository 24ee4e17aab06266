/*
 * Compares two configuration records by walking plinth::kConfigKeys, so a field counts only
 * through its entry in that table.
 */
#include "ConfigRecords.h"

namespace testsupport {

using plinth::ConfigKey;
using plinth::ControllerConfig;

namespace {

// kind tells which pointer to member to follow, integer or decimal. Decimals are compared with ==,
// without a tolerance.
bool sameValue(const ConfigKey& k, const ControllerConfig& a, const ControllerConfig& b) {
    return k.kind == ConfigKey::Kind::Integer ? a.*k.integer == b.*k.integer : a.*k.decimal == b.*k.decimal;
}

}  // namespace

bool sameWrittenIntegers(const ControllerConfig& a, const ControllerConfig& b) {
    for (const ConfigKey& k : plinth::kConfigKeys)
        if (k.kind == ConfigKey::Kind::Integer && k.place > 0 && !sameValue(k, a, b)) return false;
    return true;
}

bool sameRecord(const ControllerConfig& a, const ControllerConfig& b) {
    for (const ConfigKey& k : plinth::kConfigKeys)
        if (!sameValue(k, a, b)) return false;
    return true;
}

}  // namespace testsupport
