// Start-up settings of the three motors: currents, reference search modes
// and limit switches.
#include "plinth/config/ControllerConfig.h"
#include "plinth/motors/MotorUnit.h"
#include "plinth/motors/TmclFrame.h"

namespace plinth {
namespace {

// The module takes currents as one byte: mA x 0.17, truncated.
std::int32_t currentByte(int milliamps) { return static_cast<std::uint8_t>(static_cast<int>(milliamps * 0.17)); }

// One step of the start-up table: a parameter of one motor, either written with value or read
// back.
struct AxisSetting {
    bool set;  // false: read the parameter back (its value is not used)
    std::uint8_t motor;
    std::uint8_t parameter;
    std::int32_t value;
};

}  // namespace

// Sends the steps in the table's order and returns the first negative result at once. Settings
// sent before a failure are not undone, so the motors may then be only partly set up; another call
// starts again from the first step.
int MotorUnit::init(ComHandle port) {
    const ControllerConfig& c = controllerConfig();
    // The currents come from the configuration: 750 mA x 0.17 = 127.5 goes out as 127. The disable
    // parameters work in reverse, so 0 leaves a limit switch in effect and 1 turns it off, here
    // the left one of display and filter.
    const AxisSetting steps[] = {
        {true, MotorHeight, tmcl::MaxCurrent, currentByte(c.motorHeightMaximumCurrent)},
        {true, MotorDisplay, tmcl::MaxCurrent, currentByte(c.motorDisplayMaximumCurrent)},
        {true, MotorFilter, tmcl::MaxCurrent, currentByte(c.motorFilterMaximumCurrent)},
        {true, MotorHeight, tmcl::StandbyCurrent, currentByte(c.motorHeightStandbyCurrent)},
        {true, MotorDisplay, tmcl::StandbyCurrent, currentByte(c.motorDisplayStandbyCurrent)},
        {true, MotorFilter, tmcl::StandbyCurrent, currentByte(c.motorFilterStandbyCurrent)},
        {true, MotorHeight, tmcl::ReferenceSearchMode, 1},
        {true, MotorDisplay, tmcl::ReferenceSearchMode, 2},
        {true, MotorFilter, tmcl::ReferenceSearchMode, 2},
        {false, MotorHeight, tmcl::ReferenceSearchMode, 0},
        {false, MotorDisplay, tmcl::ReferenceSearchMode, 0},
        {false, MotorFilter, tmcl::ReferenceSearchMode, 0},
        {true, MotorHeight, tmcl::RightLimitSwitchDisable, 0},
        {true, MotorDisplay, tmcl::RightLimitSwitchDisable, 0},
        {true, MotorFilter, tmcl::RightLimitSwitchDisable, 0},
        {true, MotorHeight, tmcl::LeftLimitSwitchDisable, 0},
        {true, MotorDisplay, tmcl::LeftLimitSwitchDisable, 1},
        {true, MotorFilter, tmcl::LeftLimitSwitchDisable, 1},
    };
    for (const AxisSetting& s : steps) {
        std::int32_t ignored = 0;
        // The value read back is dropped, but a failed read still ends the start-up like a failed
        // write.
        const int rc = s.set ? setAxisParameter(port, s.motor, s.parameter, s.value)
                             : getAxisParameter(port, s.motor, s.parameter, ignored);
        if (rc < 0) return rc;
    }
    return 0;
}

}  // namespace plinth
