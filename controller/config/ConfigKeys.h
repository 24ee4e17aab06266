#pragma once
// Every key of zentra.conf, named once. The record (ControllerConfig), its
// defaults, the reader and the writer are all made from this one list, so
// that a key cannot be read under one spelling and written under another.
#include <climits>
#include <cstdint>
#include <limits>

namespace plinth {
namespace configkeys {

constexpr long long kAnyInt = INT_MIN, kAnyIntMax = INT_MAX;
constexpr long long kPortMax = 65535;  // a port is used as a 16-bit value
// The module takes a current as one byte, mA x 0.17: 1500 mA is 255.
constexpr long long kCurrentMax = 1500;
// The screensaver timer counts milliseconds in 32 bits.
constexpr long long kScreensaverSecondsMax = UINT32_MAX / 1000;
// Distances become micrometres in 32 bits (MOVE_DISPLAY's unit).
constexpr double kDistanceMmMax = UINT32_MAX / 1000.0;
constexpr double kAnyDecimalMax = std::numeric_limits<double>::max();

}  // namespace configkeys
}  // namespace plinth

// One entry per key, in the record's order:
//
//   INTEGER(key, default, lowest, highest, place, section, comment)
//   DECIMAL(key, default, highest, digits, place, section, comment)
//
// lowest, highest: what the value's user can hold; any other value reads as
//   the default (a decimal below 0 reads as 0.0).
// digits: digits after the point, as written and as logged when read.
// place: where the key stands in a written file, 1 first; 0: never written.
// section: the "[...]" subsection the key opens in a written file, or
//   nullptr; comment: the text above the key there ("\n" between its lines,
//   each line becomes a "# " line), nullptr when never written.
// Integers are written unsigned: a negative offset as its 32-bit
// two's-complement value, which the reader takes back as the negative one.
#define PLINTH_CONFIG_KEYS(INTEGER, DECIMAL)                                                                       \
    INTEGER(debugLevel, 4, kAnyInt, kAnyIntMax, 0, nullptr, nullptr)                                               \
    INTEGER(debugPrintTime, 1, kAnyInt, kAnyIntMax, 0, nullptr, nullptr)                                           \
    INTEGER(debugPrintSeriousness, 1, kAnyInt, kAnyIntMax, 0, nullptr, nullptr)                                    \
    INTEGER(portnormal, 3490, 1, kPortMax, 1, "TCP/IP",                                                            \
            "TCP/IP Port where the application listens for new connections")                                       \
    INTEGER(porttransfer, 3590, 1, kPortMax, 2, nullptr,                                                           \
            "TCP/IP Port where the application listens for new pass through")                                      \
    DECIMAL(displayMaxDistance, 286.45, kDistanceMmMax, 2, 12, "Display",                                          \
            "Max distance between the mirror and the LCD-Display (in mm with max 2 Digits after comma)")           \
    DECIMAL(displayMarkerDistance, 25.5, kDistanceMmMax, 2, 13, nullptr,                                           \
            "Distance between the Light Barrier Marker and the LCD Display (in mm with max 2 Digits after comma)") \
    DECIMAL(displayMovingStepsMM, 33.15727981, kAnyDecimalMax, 8, 14, nullptr,                                     \
            "Moving steps per Millimeter (in Steps with max 8 Digits after comma)")                                \
    INTEGER(motorHeightPositionOffset, 0, kAnyInt, kAnyIntMax, 3, "Motors",                                        \
            "Position-Offset (in Steps) of Height Motor when it hits the sensor")                                  \
    INTEGER(motorDisplayPositionOffset, 0, kAnyInt, kAnyIntMax, 4, nullptr,                                        \
            "Position-Offset (in Steps) of Display Motor when it hits the sensor")                                 \
    INTEGER(motorFilterPositionOffset, 0, kAnyInt, kAnyIntMax, 5, nullptr,                                         \
            "Position-Offset (in Steps) of Filter Motor when it hits the sensor")                                  \
    INTEGER(motorHeightMaximumCurrent, 900, 0, kCurrentMax, 6, nullptr,                                            \
            "Maximum (Peak-) current (in mA) of Height Motor")                                                     \
    INTEGER(motorDisplayMaximumCurrent, 500, 0, kCurrentMax, 7, nullptr,                                           \
            "Maximum (Peak-) current (in mA) of Display Motor")                                                    \
    INTEGER(motorFilterMaximumCurrent, 500, 0, kCurrentMax, 8, nullptr,                                            \
            "Maximum (Peak-) current (in mA) of Filter Motor")                                                     \
    INTEGER(motorHeightStandbyCurrent, 400, 0, kCurrentMax, 9, nullptr,                                            \
            "Standby (Peak-) current (in mA) of Height Motor")                                                     \
    INTEGER(motorDisplayStandbyCurrent, 250, 0, kCurrentMax, 10, nullptr,                                          \
            "Standby (Peak-) current (in mA) of Display Motor")                                                    \
    INTEGER(motorFilterStandbyCurrent, 250, 0, kCurrentMax, 11, nullptr,                                           \
            "Standby (Peak-) current (in mA) of Filter Motor")                                                     \
    INTEGER(secondsBeforeScreensaverAutostart, 180, 0, kScreensaverSecondsMax, 15, "Screensaver",                  \
            "How much time before screensaver starts automatically after no command is\nreceived. In seconds.")
