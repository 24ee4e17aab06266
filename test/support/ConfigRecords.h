#pragma once
// Comparisons of two controller configuration records, field by field, for
// the tests and fuzz targets of the configuration file.
#include "plinth/config/ControllerConfig.h"

namespace testsupport {

// The integer settings the writer puts out, which a file written and read
// again must give back exactly (the debug keys are read but never written;
// the distances are written rounded to their digits).
bool sameWrittenIntegers(const plinth::ControllerConfig& a, const plinth::ControllerConfig& b);

// Every field of the record.
bool sameRecord(const plinth::ControllerConfig& a, const plinth::ControllerConfig& b);

}  // namespace testsupport
