#pragma once
// The controller's settings, read from "zentra.conf" under
// PLINTH_ONBOARD_FLASH at start-up and read-only afterwards.
#include <string>

namespace plinth {

struct ControllerConfig {
    int debugLevel = 4;
    int debugPrintTime = 1;
    int debugPrintSeriousness = 1;
    int portnormal = 3490;
    int porttransfer = 3590;
    double displayMaxDistance = 286.45;
    double displayMarkerDistance = 25.5;
    double displayMovingStepsMM = 33.15727981;
    int motorHeightPositionOffset = 0;
    int motorDisplayPositionOffset = 0;
    int motorFilterPositionOffset = 0;
    int motorHeightMaximumCurrent = 900;
    int motorDisplayMaximumCurrent = 500;
    int motorFilterMaximumCurrent = 500;
    int motorHeightStandbyCurrent = 400;
    int motorDisplayStandbyCurrent = 250;
    int motorFilterStandbyCurrent = 250;
    int secondsBeforeScreensaverAutostart = 180;
};

// The one record of the run (motors and the command loop read it).
inline ControllerConfig& controllerConfig() {
    static ControllerConfig config;
    return config;
}

void setDefaultParameters(ControllerConfig& config);
// 0 read to the end; -1 cannot be opened/read or a key is not recognised
// (reading stops there). Lines are read whole; integers written unsigned
// (4294967286) come back as their negative 32-bit value.
int readParameters(ControllerConfig& config, const std::string& fileName);
// 0 written; -1 cannot be created; -2 a write failed. Atomic: temp file, sync, rename.
int writeParameters(const ControllerConfig& config, const std::string& fileName);
// Removes the temporary files writes of fileName that never ended left
// beside it (regular files of this user only); the number removed.
int removeLeftoverTemporaries(const std::string& fileName);
std::string trimWhitespace(const std::string& text);

// Start-up sequence: what interrupted writes left beside the file goes, the
// defaults, then the file over them; when the read fails
// (no file, unreadable, unknown key) the file is written anew from the
// record. 0 ready; -1 the file could not be written (start-up ends).
int loadControllerConfig(ControllerConfig& config, const std::string& fileName);

// "<PLINTH_ONBOARD_FLASH>/zentra.conf"
std::string configFilePath();

}  // namespace plinth
