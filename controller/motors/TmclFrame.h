#pragma once
// TMCL frames: 9 bytes each way. A request carries the module address,
// instruction, type, motor and a signed 32-bit big-endian value, closed by
// the sum of the first eight bytes; a reply carries the reply address, the
// module address, a status, the instruction it answers and a value.
#include <array>
#include <cstdint>

namespace plinth::tmcl {

constexpr std::uint8_t kModuleAddress = 1;
constexpr std::uint8_t kStatusSuccess = 100;
constexpr std::size_t kFrameSize = 9;
using Frame = std::array<std::uint8_t, kFrameSize>;

enum Instruction : std::uint8_t {
    RotateRightInstr = 1,
    RotateLeftInstr = 2,
    MotorStopInstr = 3,
    MoveToPositionInstr = 4,
    SetAxisParameterInstr = 5,
    GetAxisParameterInstr = 6,
    FirmwareVersionInstr = 136,
};

enum AxisParameter : std::uint8_t {
    ActualPosition = 1,
    MaxPositioningSpeed = 4,
    MaxAcceleration = 5,
    MaxCurrent = 6,
    StandbyCurrent = 7,
    RightLimitSwitchState = 10,
    RightLimitSwitchDisable = 12,
    LeftLimitSwitchDisable = 13,
    RampMode = 138,
    ReferenceSearchMode = 193,
};

Frame encodeRequest(std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value);
std::int32_t replyValue(const Frame& reply);

}  // namespace plinth::tmcl
