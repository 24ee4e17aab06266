// The common move of one motor with its limit-switch rule and time-out, and
// the display, filter and height handlers built on it.
#include <cmath>
#include <limits>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"
#include "plinth/motors/ModuleWait.h"
#include "plinth/motors/MotorTimers.h"
#include "plinth/motors/MotorUnit.h"

namespace plinth {
namespace {

constexpr std::int32_t kMicrosteps = 64;           // per full step
constexpr std::int32_t kFilterTurn = 200 * 64;     // one turn of the wheel
constexpr std::int32_t kFilterStepsPerPlace = 50;  // full steps between two filters

// Wrapping 32-bit arithmetic, as the module counts.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapTimes64(std::int32_t a) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(kMicrosteps));
}

int offsetOf(std::uint8_t motor) {
    const ControllerConfig& c = controllerConfig();
    switch (motor) {
    case MotorHeight: return c.motorHeightPositionOffset;
    case MotorDisplay: return c.motorDisplayPositionOffset;
    default: return c.motorFilterPositionOffset;
    }
}

// Target in microsteps, offset included; false for an unknown motor.
bool targetOf(std::uint8_t motor, std::uint32_t target, std::int32_t& microsteps) {
    switch (motor) {
    case MotorDisplay: displayDistanceToSteps(target, microsteps); break;
    case MotorFilter:
    case MotorHeight: microsteps = wrapTimes64(static_cast<std::int32_t>(target)); break;
    default: return false;
    }
    microsteps = wrapAdd(microsteps, wrapTimes64(offsetOf(motor)));
    if (motor == MotorFilter && microsteps > 0) microsteps -= kFilterTurn;
    return true;
}

}  // namespace

// Stops the motor and reads where it really is (full steps, offset not yet
// removed); position keeps its value when the module cannot tell.
void MotorUnit::haltAndReadBack(ComHandle port, std::uint8_t motor, std::int32_t& position) {
    stop(port, motor);
    std::int32_t actual = 0;
    if (getActualPos(port, motor, actual) == 0) position = actual / kMicrosteps;
}

// Polls the moving motor until it arrives, runs onto its limit switch, the
// move timer fires or a stop is asked for. position is in full steps, offset
// not yet removed.
int MotorUnit::followMove(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::int32_t targetSteps,
                          std::int32_t& position) {
    motortimers::arm(motortimers::kMoveTimer, kMoveTimeoutMs);
    const ModuleWait wait(watch_, kMoveTimeoutMs);
    int outcome = 0;
    for (;;) {
        if (wait.stopAsked()) {
            logLine(LogLevel::Info, "[PLINTH] A stop ends the move (MotNo %d)\r\n", static_cast<int>(motor));
            // As after a time-out: not left running, and its real position kept.
            haltAndReadBack(port, motor, position);
            outcome = kMotorStopped;
            break;
        }
        std::int32_t actual = 0;
        const bool positionRead = getActualPos(port, motor, actual) == 0;
        if (positionRead) {
            position = actual / kMicrosteps;
            wait.answered();
        }
        std::int32_t sw = 0;
        const bool switchRead = searchRefPosStatus(port, motor, sw) == 0;
        if (switchRead) wait.answered();
        if (switchRead && sw == 1 && previousPosition < targetSteps) {
            // The switch is active and the target lies beyond it.
            stop(port, motor);
            if (getActualPos(port, motor, actual) == 0) position = actual / kMicrosteps;
            break;
        }
        if (positionRead && position == targetSteps) break;
        if (motortimers::expired(motortimers::kMoveTimer)) {
            logLine(LogLevel::Error, "[PLINTH] getMotorActualPos Timeout occurs after %d ms (MotNo %d)\r\n",
                    static_cast<int>(kMoveTimeoutMs), static_cast<int>(motor));
            // Not left running while the command is answered, and the next
            // move's limit-switch rule starts from where it really stopped.
            haltAndReadBack(port, motor, position);
            outcome = kMotorTimedOut;
            break;
        }
    }
    motortimers::disarm(motortimers::kMoveTimer);
    return outcome;
}

void displayDistanceToSteps(std::uint32_t distanceUm, std::int32_t& microsteps) {
    const ControllerConfig& c = controllerConfig();
    double mm = c.displayMaxDistance - c.displayMarkerDistance - static_cast<double>(distanceUm) / 1000.0;
    if (mm < 0.0) mm = 0.0;
    const double steps = std::trunc(mm * c.displayMovingStepsMM * -static_cast<double>(kMicrosteps));
    // A setting far out of range must not overflow the conversion.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    microsteps = static_cast<std::int32_t>(steps < lo ? lo : (steps > hi ? hi : steps));
}

int MotorUnit::runMotor(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::uint32_t target,
                        std::int32_t& position, int speed) {
    std::int32_t t = 0;
    if (!targetOf(motor, target, t)) return -2;
    const std::int32_t targetSteps = t / kMicrosteps;
    const int offset = offsetOf(motor);
    position = previousPosition;

    setMaxSpeed(port, motor, speed * 256 - 1);
    if (motor == MotorFilter) {
        setMaxAccel(port, motor, 512);
        setRampMode(port, motor, 0);
    }
    // Without the switch state there is no telling whether the move is
    // allowed; a module that cannot answer this fails the command.
    std::int32_t sw = 0;
    const int rc = searchRefPosStatus(port, motor, sw);
    if (rc < 0) return rc;

    position = wrapAdd(previousPosition, offset);
    const bool moves = sw == 0 || (sw == 1 && previousPosition >= targetSteps);
    int outcome = 0;
    if (moves) {
        if (const int moveRc = moveTo(port, motor, t); moveRc < 0) {
            // A move the module refused never arrives: it fails now, not
            // after the time-out. An unanswered one may have been taken, so
            // the motor is stopped and asked where it is all the same.
            haltAndReadBack(port, motor, position);
            position = wrapAdd(position, -offset);
            return moveRc;
        }
        outcome = followMove(port, motor, previousPosition, targetSteps, position);
    } else {
        std::int32_t actual = 0;
        if (getActualPos(port, motor, actual) == 0) position = actual / kMicrosteps;
    }
    position = wrapAdd(position, -offset);
    return outcome;
}

int MotorUnit::moveDisplay(ComHandle port, std::uint32_t distanceUm, int flag) {
    std::int32_t position = 0;
    int rc;
    if (flag == 1) {
        // After the reference search: back to step 0 (plus the offset).
        display_ = 0;
        const auto full = static_cast<std::uint32_t>(controllerConfig().displayMaxDistance * 1000.0);
        rc = runMotor(port, MotorDisplay, 0, full, position, 6);
    } else {
        rc = runMotor(port, MotorDisplay, display_, distanceUm, position, 8);
    }
    // runMotor leaves the best-known position whatever the outcome: where a
    // failed or timed-out move really stopped, else where it was before.
    display_ = position;
    return rc;
}

int MotorUnit::setFilter(ComHandle port, std::int32_t place) {
    std::int32_t position = 0;
    int rc;
    if (place == -1) {
        filter_ = 0;
        rc = runMotor(port, MotorFilter, 0, 0, position, 2);
    } else if (place >= 0 && place <= 3) {
        const auto target = static_cast<std::uint32_t>(-kFilterStepsPerPlace * place);
        rc = runMotor(port, MotorFilter, filter_, target, position, 4);
    } else {
        return -1;
    }
    filter_ = position % 200;  // the best-known position, as for the display
    return rc;
}

int MotorUnit::adjustHeight(ComHandle port, std::uint32_t value, int /*flag*/) {
    std::int32_t position = 0;
    const int rc = runMotor(port, MotorHeight, height_, value, position, 8);
    height_ = position;  // the best-known position, as for the display
    return rc;
}

int MotorUnit::haltAndRemember(ComHandle port, std::uint8_t motor) {
    stop(port, motor);
    std::int32_t actual = 0;
    const int rc = getActualPos(port, motor, actual);
    if (rc < 0) return rc;
    const std::int32_t steps = wrapAdd(actual / kMicrosteps, -offsetOf(motor));
    switch (motor) {
    case MotorDisplay: display_ = steps; break;
    case MotorFilter: filter_ = steps % 200; break;
    default: height_ = steps; break;
    }
    return 0;
}

}  // namespace plinth
