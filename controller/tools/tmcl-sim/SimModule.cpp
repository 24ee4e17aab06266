/*
 * Models a three-motor module that answers nine-byte request frames. handle() counts each frame
 * addressed to it, moves the motors one step with advance(), then checks the frame, carries it out
 * through execute() and the parameter helpers, and packs the reply. There is no clock, so motors
 * move only when such a frame arrives. Positions live in a fixed physical frame and are shifted by
 * a per-motor origin when reported. The frame count and the options are shared by the movement and
 * fault checks, so the count has to rise before either is consulted.
 */
#include "plinth/tools/tmcl-sim/SimModule.h"

#include <algorithm>

namespace tmclsim {
namespace {

constexpr std::uint8_t kModule = 1;
constexpr std::uint8_t kHost = 2;
constexpr std::uint8_t kOk = 100;
constexpr std::uint8_t kWrongChecksum = 1;
constexpr std::uint8_t kInvalidCommand = 2;
constexpr std::uint8_t kWrongType = 3;
constexpr std::uint8_t kInvalidValue = 4;

enum : std::uint8_t { ROR = 1, ROL = 2, MST = 3, MVP = 4, SAP = 5, GAP = 6, FIRMWARE = 136 };
enum : int {
    TargetPosition = 0,
    ActualPosition = 1,
    ActualSpeed = 3,
    PositionReached = 8,
    RightSwitchState = 10,
    LeftSwitchState = 11,
    RightSwitchDisable = 12,
};
// Axis parameters a host may set, with their values at power-on.
const std::map<int, std::int32_t> kWritable = {{4, 2047}, {5, 1000}, {6, 128}, {7, 8},
                                               {12, 0},   {13, 0},   {138, 0}, {193, 1}};

// Keeps the low 32 bits, so a position outside the range of a reply wraps instead of saturating:
// 2147483648 becomes -2147483648.
std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Adds the first eight bytes modulo 256 and leaves out the ninth, which holds the checksum itself.
// The bytes 1 3 0 0 0 0 0 0 give 4.
std::uint8_t checksum(const std::uint8_t* bytes) {
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < kFrameBytes; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

Bytes replyFrame(std::uint8_t address, std::uint8_t status, std::uint8_t instruction, std::int32_t value) {
    // Going through unsigned makes the shifts below plain bit moves for negative values: -2 is
    // sent as FF FF FF FE, highest byte first.
    const auto v = static_cast<std::uint32_t>(value);
    Bytes f{kHost,
            address,
            status,
            instruction,
            static_cast<std::uint8_t>(v >> 24),
            static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v),
            0};
    // Has to come last, because it covers the eight bytes filled in above.
    f[8] = checksum(f.data());
    return f;
}

}  // namespace

// The origin stays 0 here, so each motor first reports exactly its start position. With the target
// equal to the position, it also starts out as arrived.
SimModule::SimModule(const SimOptions& options) : options_(options) {
    for (int i = 0; i < kMotorCount; ++i) {
        Motor& m = motors_[static_cast<std::size_t>(i)];
        m.params = kWritable;
        m.physical = options_.startAt[static_cast<std::size_t>(i)];
        m.target = m.physical;
    }
}

// Moves the motor without touching its origin: with an origin of 1000, placing it at 3000 makes it
// report 2000. The index isn't checked and must be 0 to 2.
void SimModule::placeMotor(int motor, std::int64_t position) {
    Motor& m = motors_[static_cast<std::size_t>(motor)];
    m.physical = m.target = position;
    m.motion = Motion::Idle;
}

std::int64_t SimModule::position(int motor) const {
    const Motor& m = motors_[static_cast<std::size_t>(motor)];
    return m.physical - m.origin;
}

// The current frame is already counted, so with faultAfter = 2 the third frame is the first one to
// stall. The instruction filter plays no part, because movement belongs to no single instruction.
bool SimModule::stalled(int motor) const {
    return options_.fault == Fault::NeverArrive && frames_ > options_.faultAfter &&
           (options_.faultMotor < 0 || options_.faultMotor == motor);
}

// Compares physical positions, so redefining the zero point doesn't shift the switch. The state is
// reported even while the switch is disabled.
bool SimModule::switchActive(int motor) const {
    return motors_[static_cast<std::size_t>(motor)].physical >= options_.switchAt[static_cast<std::size_t>(motor)];
}

void SimModule::advance() {
    for (int i = 0; i < kMotorCount; ++i) {
        Motor& m = motors_[static_cast<std::size_t>(i)];
        if (m.motion == Motion::Idle || stalled(i)) continue;
        std::int64_t next = m.physical;
        if (m.motion == Motion::ToTarget) {
            const std::int64_t diff = m.target - m.physical;
            // Clamping shortens the last step so that the motor lands exactly on its target: at
            // speed 1600, a target of 4000 is reached through 1600, 3200 and 4000 if no switch
            // intervenes.
            next += std::clamp(diff, -options_.speed, options_.speed);
        } else {
            next += m.direction * options_.speed;
        }
        const std::int64_t sw = options_.switchAt[static_cast<std::size_t>(i)];
        const bool switchEnabled = m.params[RightSwitchDisable] == 0;
        // Only movement to the right is stopped, so a motor on or beyond the switch can still
        // leave it to the left. The maximum keeps a motor already beyond the switch where it is:
        // at 4000 with the switch at 3200 it stays at 4000. The target isn't changed, so a move
        // cut short goes on reading as not reached.
        if (switchEnabled && next > m.physical && next >= sw) {
            // Running right onto the enabled switch stops the motor there.
            m.physical = std::max(m.physical, sw);
            m.motion = Motion::Idle;
            continue;
        }
        m.physical = next;
        // A rotating motor may pass its old target without stopping there.
        if (m.motion == Motion::ToTarget && m.physical == m.target) m.motion = Motion::Idle;
    }
}

// NeverArrive is left out because it acts through stalled() and leaves replies normal. A filter of
// -1 matches everything.
bool SimModule::frameFaulted(std::uint8_t instruction, std::uint8_t motor) const {
    return options_.fault != Fault::None && options_.fault != Fault::NeverArrive && frames_ > options_.faultAfter &&
           (options_.faultInstruction < 0 || options_.faultInstruction == instruction) &&
           (options_.faultMotor < 0 || options_.faultMotor == motor);
}

std::uint8_t SimModule::setParameter(Motor& m, std::uint8_t type, std::int32_t value) {
    if (type == ActualPosition) {
        // Redefines the zero point instead of moving the motor: at physical 3200, setting 0 makes
        // the origin 3200. Target and motion are reset with it, which ends a move in progress.
        m.origin = m.physical - value;
        m.target = m.physical;
        m.motion = Motion::Idle;
        return kOk;
    }
    const auto it = m.params.find(type);
    if (it == m.params.end()) return kWrongType;
    it->second = value;
    return kOk;
}

// Live values are computed first and the rest come from the stored table. For an unknown type the
// output is left untouched, so the reply still carries the value of the request.
std::uint8_t SimModule::getParameter(int motor, std::uint8_t type, std::int32_t& value) const {
    const Motor& m = motors_[static_cast<std::size_t>(motor)];
    switch (type) {
    case TargetPosition: value = wrap32(m.target - m.origin); return kOk;
    case ActualPosition: value = wrap32(m.physical - m.origin); return kOk;
    case ActualSpeed: value = m.motion == Motion::Idle ? 0 : static_cast<std::int32_t>(options_.speed); return kOk;
    case PositionReached: value = m.physical == m.target ? 1 : 0; return kOk;
    case RightSwitchState: value = switchActive(motor) ? 1 : 0; return kOk;
    case LeftSwitchState: value = 0; return kOk;
    default: break;
    }
    const auto it = m.params.find(type);
    if (it == m.params.end()) return kWrongType;
    value = it->second;
    return kOk;
}

std::uint8_t SimModule::execute(std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value,
                                std::int32_t& reply) {
    reply = value;
    if (instruction != ROR && instruction != ROL && instruction != MST && instruction != MVP && instruction != SAP &&
        instruction != GAP)
        return kInvalidCommand;
    // Has to precede the array access, since the motor number is a raw byte from the frame.
    if (motor >= kMotorCount) return kInvalidValue;
    Motor& m = motors_[motor];
    switch (instruction) {
    case ROR:
    case ROL:
        // Only zero or non-zero matters here; the rate comes from the speed option.
        m.motion = value == 0 ? Motion::Idle : Motion::Rotate;
        m.direction = instruction == ROR ? 1 : -1;
        return kOk;
    case MST:
        m.motion = Motion::Idle;
        m.target = m.physical;
        return kOk;
    case MVP:
        // Type 0 counts from the reported zero, type 1 from where the motor is now, not from its
        // previous target. With origin 1000 and position 2600, a value of 500 gives the targets
        // 1500 and 3100.
        if (type == 0)
            m.target = m.origin + value;
        else if (type == 1)
            m.target = m.physical + value;
        else
            return kWrongType;
        m.motion = m.target == m.physical ? Motion::Idle : Motion::ToTarget;
        reply = wrap32(m.target - m.origin);
        return kOk;
    case SAP: return setParameter(m, type, value);
    default: return getParameter(motor, type, reply);
    }
}

// The request must point to nine readable bytes. Frames for other modules are neither counted nor
// allowed to move the motors.
Bytes SimModule::handle(const std::uint8_t* request, std::string& note) {
    note.clear();
    if (request[0] != kModule) {
        note = "not for module 1: no reply";
        return {};
    }
    ++frames_;
    // Runs before the command, so a move order shows its first step only at the next frame. Frames
    // with a bad checksum let the motors move as well.
    advance();
    const std::uint8_t instruction = request[1], type = request[2], motor = request[3];
    const bool faulted = frameFaulted(instruction, motor);
    const Fault fault = faulted ? options_.fault : Fault::None;
    if (fault != Fault::None) note = std::string("fault ") + faultName(fault);
    if (fault == Fault::Silence) return {};

    Bytes reply;
    // Tested before the remaining faults, so a damaged frame is answered with the checksum status
    // and is never executed.
    if (checksum(request) != request[8]) {
        reply = replyFrame(kModule, kWrongChecksum, instruction, 0);
    } else if (instruction == FIRMWARE && type == 0) {
        // Version text: an address byte and eight characters, no status.
        reply.assign(kFrameBytes, ' ');
        reply[0] = kHost;
        // Shorter text keeps the trailing spaces, and longer text is cut to eight characters.
        for (std::size_t i = 0; i < 8 && i < options_.version.size(); ++i)
            reply[i + 1] = static_cast<std::uint8_t>(options_.version[i]);
    } else if (fault == Fault::BadStatus) {
        reply = replyFrame(kModule, static_cast<std::uint8_t>(options_.faultStatus), instruction, 0);
    } else {
        const auto v = static_cast<std::int32_t>((static_cast<std::uint32_t>(request[4]) << 24) |
                                                 (static_cast<std::uint32_t>(request[5]) << 16) |
                                                 (static_cast<std::uint32_t>(request[6]) << 8) | request[7]);
        std::int32_t value = 0;
        std::uint8_t status;
        if (instruction == FIRMWARE) {
            status = type == 1 ? kOk : kWrongType;
            value = 0x0C1E0200;  // module 3110, version 2.0 in binary form
        } else {
            status = execute(instruction, type, motor, v, value);
        }
        reply = replyFrame(kModule, status, instruction, value);
        if (fault == Fault::WrongAddress) reply[1] = 2;
        if (fault == Fault::WrongInstruction) reply[3] = static_cast<std::uint8_t>(instruction + 1);
        // The checksum is renewed after the changes above, so the altered field is the only thing
        // a host can object to.
        if (reply.size() == kFrameBytes && fault != Fault::None) reply[8] = checksum(reply.data());
    }
    if (fault == Fault::ShortReply) reply.resize(4);
    return reply;
}

}  // namespace tmclsim
