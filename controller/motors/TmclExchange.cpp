// One TMCL request and its reply on the motor port, and the single
// operations built on it.
#include <chrono>

#include "plinth/motors/MotorUnit.h"
#include "plinth/motors/TmclFrame.h"

namespace plinth {

// Empties the port, sends the request and reads the 9-byte reply, which the
// motor port waits for at most kMotorReplyTimeoutMs. A reply that does not
// come whole is noted with the time waited for it.
int MotorUnit::transact(ComHandle port, const tmcl::Frame& request, tmcl::Frame& reply, std::size_t& replyBytes) {
    // Counted before the write, so a request that could not be sent counts as an exchange too.
    ++exchanges_;
    replyBytes = 0;
    // A late reply to an earlier request may still lie in the port. Frames carry no sequence
    // number, so without the purge it could be read as the answer to this request.
    purgeComPort(port);
    // A failed write is not entered in the silence record, which is kept for requests that were
    // sent and then waited for.
    if (writeComPort(port, request.data(), static_cast<std::uint16_t>(request.size())) < 0) return -5;
    const auto sent = std::chrono::steady_clock::now();
    if (readComPort(port, reply.data(), static_cast<std::uint16_t>(reply.size()), replyBytes) < 0) {
        const auto waited = std::chrono::steady_clock::now() - sent;
        // Summed in microseconds and divided only in takeSilence, so fractions are not lost at
        // each wait: three waits of 500.6 ms give 1501 ms, where rounding each down would give
        // 1500.
        silentUs_ += static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(waited).count());
        // Byte 3 is the motor number, so motor 2 sets bit 2, value 4. The bound keeps the bit
        // within the 8-bit mask. The version request carries 0 there and is entered under bit 0.
        if (request[3] < 8) silence_.motors |= static_cast<std::uint8_t>(1u << request[3]);
        ++silence_.requests;
        return -4;
    }
    return 0;
}

// The waitedMs kept in silence_ stays 0 until here, where it is filled from silentUs_. Both are
// reset together, so the next record starts with no time left over from this one.
MotorSilence MotorUnit::takeSilence() {
    MotorSilence taken = silence_;
    taken.waitedMs = static_cast<std::uint32_t>(silentUs_ / 1000);
    silence_ = MotorSilence{};
    silentUs_ = 0;
    return taken;
}

int MotorUnit::exchange(ComHandle port, std::uint8_t instruction, std::uint8_t type, std::uint8_t motor,
                        std::int32_t value, std::int32_t* answer) {
    tmcl::Frame reply{};
    std::size_t replyBytes = 0;
    const int rc = transact(port, tmcl::encodeRequest(instruction, type, motor, value), reply, replyBytes);
    // From here a whole reply is in hand. The status is looked at only after the address and the
    // instruction match, so -6 speaks of this request. The answer is written last, and a failure
    // leaves the caller's value alone.
    if (rc < 0) return rc;
    if (reply[1] != tmcl::kModuleAddress) return -1;
    if (reply[3] != instruction) return -2;
    if (reply[2] != tmcl::kStatusSuccess) return -6;
    if (answer) *answer = tmcl::replyValue(reply);
    return 0;
}

// Speed 6 travels as 6 * 256 - 1 = 1535 and speed 2 as 511. An unknown direction gives -2 with
// nothing sent, the same number exchange gives for a reply to another instruction.
int MotorUnit::rotate(ComHandle port, std::uint8_t motor, int direction, int speed) {
    if (direction != RotateRight && direction != RotateLeft) return -2;
    // The velocity travels in the low 16 bits of the value.
    const std::int32_t value = (speed * 256 - 1) & 0xFFFF;
    const auto instruction = direction == RotateRight ? tmcl::RotateRightInstr : tmcl::RotateLeftInstr;
    return exchange(port, instruction, 0, motor, value);
}

int MotorUnit::stop(ComHandle port, std::uint8_t motor) { return exchange(port, tmcl::MotorStopInstr, 0, motor, 0); }

// A 0 means that the module took the target, not that the motor has arrived; nothing here waits
// for the move.
int MotorUnit::moveTo(ComHandle port, std::uint8_t motor, std::int32_t position) {
    return exchange(port, tmcl::MoveToPositionInstr, 0, motor, position);
}

// The parameter number travels in the frame's type byte. The named setters below all come through
// here.
int MotorUnit::setAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t value) {
    return exchange(port, tmcl::SetAxisParameterInstr, parameter, motor, value);
}

int MotorUnit::getAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t& value) {
    return exchange(port, tmcl::GetAxisParameterInstr, parameter, motor, 0, &value);
}

int MotorUnit::setMaxSpeed(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return setAxisParameter(port, motor, tmcl::MaxPositioningSpeed, value);
}

int MotorUnit::setMaxAccel(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return setAxisParameter(port, motor, tmcl::MaxAcceleration, value);
}

int MotorUnit::setRampMode(ComHandle port, std::uint8_t motor, std::uint8_t mode) {
    return setAxisParameter(port, motor, tmcl::RampMode, mode);
}

// finishSearch uses this to make the switch position 0, after it has stopped the motor.
int MotorUnit::setActualPos(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return setAxisParameter(port, motor, tmcl::ActualPosition, value);
}

int MotorUnit::getActualPos(ComHandle port, std::uint8_t motor, std::int32_t& value) {
    return getAxisParameter(port, motor, tmcl::ActualPosition, value);
}

// Reads the right limit switch, since the searches run right; finishSearch takes a 1 as the switch
// reached.
int MotorUnit::searchRefPosStatus(ComHandle port, std::uint8_t motor, std::int32_t& value) {
    return getAxisParameter(port, motor, tmcl::RightLimitSwitchState, value);
}

// The version reply is an address byte and eight characters of text, with
// no status to look at.
int MotorUnit::getVersion(ComHandle port, std::u16string& version) {
    std::size_t replyBytes = 0;
    return getVersion(port, version, replyBytes);
}

// Goes to transact directly, because the checks in exchange would take text characters for the
// address, status and instruction. version is replaced only once a whole reply is there.
int MotorUnit::getVersion(ComHandle port, std::u16string& version, std::size_t& replyBytes) {
    tmcl::Frame reply{};
    const int rc = transact(port, tmcl::encodeRequest(tmcl::FirmwareVersionInstr, 0, 0, 0), reply, replyBytes);
    if (rc < 0) return rc;
    version.clear();
    for (std::size_t i = 1; i < reply.size(); ++i) version.push_back(static_cast<char16_t>(reply[i]));
    return 0;
}

}  // namespace plinth
