#include "ConfigRecords.h"

namespace testsupport {

using plinth::ControllerConfig;

bool sameWrittenIntegers(const ControllerConfig& a, const ControllerConfig& b) {
    return a.portnormal == b.portnormal && a.porttransfer == b.porttransfer &&
           a.motorHeightPositionOffset == b.motorHeightPositionOffset &&
           a.motorDisplayPositionOffset == b.motorDisplayPositionOffset &&
           a.motorFilterPositionOffset == b.motorFilterPositionOffset &&
           a.motorHeightMaximumCurrent == b.motorHeightMaximumCurrent &&
           a.motorDisplayMaximumCurrent == b.motorDisplayMaximumCurrent &&
           a.motorFilterMaximumCurrent == b.motorFilterMaximumCurrent &&
           a.motorHeightStandbyCurrent == b.motorHeightStandbyCurrent &&
           a.motorDisplayStandbyCurrent == b.motorDisplayStandbyCurrent &&
           a.motorFilterStandbyCurrent == b.motorFilterStandbyCurrent &&
           a.secondsBeforeScreensaverAutostart == b.secondsBeforeScreensaverAutostart;
}

bool sameRecord(const ControllerConfig& a, const ControllerConfig& b) {
    return a.debugLevel == b.debugLevel && a.debugPrintTime == b.debugPrintTime &&
           a.debugPrintSeriousness == b.debugPrintSeriousness && a.displayMaxDistance == b.displayMaxDistance &&
           a.displayMarkerDistance == b.displayMarkerDistance && a.displayMovingStepsMM == b.displayMovingStepsMM &&
           sameWrittenIntegers(a, b);
}

}  // namespace testsupport
