// The free functions of Motors.h on the controller's one motor unit.
#include <atomic>
#include <string>

#include "plinth/log/Log.h"
#include "plinth/motors/MotorUnit.h"

namespace plinth {
namespace {

// Nothing was sent: what a motor port that is not open gives.
constexpr int kNotSent = -5;

// The pointer does not own the unit or keep it alive: a call already under way holds a plain copy,
// so the unit must outlive the calls made through it.
std::atomic<MotorUnit*> installed{nullptr};

// Any number other than 0 and 1 comes out as "filter", so a caller has to keep to the three
// motors, as the loop in motorsNamed does.
const char* motorName(int motor) {
    switch (motor) {
    case MotorHeight: return "height";
    case MotorDisplay: return "display";
    default: return "filter";
    }
}

// "motor 1 (display)", "motors 1 (display) and 2 (filter)".
std::string motorsNamed(std::uint8_t motors) {
    std::string named;
    int count = 0;
    for (int motor = 0; motor < 3; ++motor) {
        if ((motors & (1u << motor)) == 0) continue;
        // The shift leaves the bits of the motors still to come, which picks the separator. For
        // motors = 7, motor 1 sees 7 >> 2 = 1 and puts a comma, motor 2 sees 7 >> 3 = 0 and puts
        // "and": "motors 0 (height), 1 (display) and 2 (filter)".
        if (count++) named += (motors >> (motor + 1)) != 0 ? ", " : " and ";
        named += std::to_string(motor) + " (" + motorName(motor) + ")";
    }
    return (count > 1 ? "motors " : "motor ") + named;
}

// Runs the call on the installed unit, or gives withoutUnit without running it. The pointer is
// loaded once, so the null check and the call concern the same unit even if another is installed
// in between.
template <typename Call>
int onUnit(int withoutUnit, Call call) {
    MotorUnit* unit = installed.load();
    return unit ? call(*unit) : withoutUnit;
}

}  // namespace

// Replaces whatever unit was there; nullptr leaves none. The caller keeps ownership.
void installMotorUnit(MotorUnit* unit) { installed = unit; }

MotorUnit* installedMotorUnit() { return installed.load(); }

MotorUnit::~MotorUnit() {
    MotorUnit* self = this;
    // Clears the pointer only while it still names this unit, so that a test's unit going away
    // does not uninstall another. On a mismatch the exchange writes the pointer found into its
    // first argument, hence the local copy of this.
    installed.compare_exchange_strong(self, nullptr);
}

// The -5 given without a unit is also what transact gives for a failed write, so callers need no
// separate case for it. The wrappers below follow the same pattern.
int motorRotate(ComHandle port, std::uint8_t motor, int direction, int speed) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.rotate(port, motor, direction, speed); });
}

int motorStop(ComHandle port, std::uint8_t motor) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.stop(port, motor); });
}

int motorMoveTo(ComHandle port, std::uint8_t motor, std::int32_t position) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.moveTo(port, motor, position); });
}

int setMotorMaxSpeed(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setMaxSpeed(port, motor, value); });
}

int setMotorMaxAccel(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setMaxAccel(port, motor, value); });
}

int setMotorRampMode(ComHandle port, std::uint8_t motor, std::uint8_t mode) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setRampMode(port, motor, mode); });
}

int setMotorActualPos(ComHandle port, std::uint8_t motor, std::int32_t value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setActualPos(port, motor, value); });
}

// Without a unit, or on a failed exchange, value stays as the caller left it; the result has to be
// checked before value is used.
int getMotorActualPos(ComHandle port, std::uint8_t motor, std::int32_t& value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.getActualPos(port, motor, value); });
}

int searchMotorRefPosStatus(ComHandle port, std::uint8_t motor, std::int32_t& value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.searchRefPosStatus(port, motor, value); });
}

int getMotorVersion(ComHandle port, std::u16string& version) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.getVersion(port, version); });
}

int getMotorVersion(ComHandle port, std::u16string& version, std::size_t& replyBytes) {
    // Without a unit transact, which otherwise zeroes the count, is not reached; the caller would
    // then read an old number.
    replyBytes = 0;
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.getVersion(port, version, replyBytes); });
}

int setAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setAxisParameter(port, motor, parameter, value); });
}

int getAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t& value) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.getAxisParameter(port, motor, parameter, value); });
}

int initMotors(ComHandle port) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.init(port); });
}

// Without a unit no search can start, as with a port that is not open.
int calibrateMotors(ComHandle port, std::uint16_t mask) {
    return onUnit(-1, [&](MotorUnit& u) { return u.calibrate(port, mask); });
}

int runMotor(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::uint32_t target,
             std::int32_t& position, int speed) {
    // Gives the caller a usable position even when no unit is installed. previousPosition is
    // passed by value, so the same variable may serve for both it and position.
    position = previousPosition;
    return onUnit(kNotSent,
                  [&](MotorUnit& u) { return u.runMotor(port, motor, previousPosition, target, position, speed); });
}

int motorMoveDisplay(ComHandle port, std::uint32_t distanceUm, int flag) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.moveDisplay(port, distanceUm, flag); });
}

int motorSetFilter(ComHandle port, std::int32_t position) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.setFilter(port, position); });
}

int motorAdjustHeight(ComHandle port, std::uint32_t value, int flag) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.adjustHeight(port, value, flag); });
}

int haltAndRemember(ComHandle port, std::uint8_t motor) {
    return onUnit(kNotSent, [&](MotorUnit& u) { return u.haltAndRemember(port, motor); });
}

// A 0 may mean no unit, a new unit or a motor really left at 0; the result does not tell these
// apart.
std::int32_t lastDisplayPosition() {
    const MotorUnit* unit = installed.load();
    return unit ? unit->lastDisplayPosition() : 0;
}

std::int32_t lastFilterPosition() {
    const MotorUnit* unit = installed.load();
    return unit ? unit->lastFilterPosition() : 0;
}

std::int32_t lastHeightPosition() {
    const MotorUnit* unit = installed.load();
    return unit ? unit->lastHeightPosition() : 0;
}

// The count belongs to the unit, so it does not carry over when another one is installed.
std::uint64_t motorExchangeCount() {
    const MotorUnit* unit = installed.load();
    return unit ? unit->exchangeCount() : 0;
}

// The unit found at the start is used again after the handler, so it must not be destroyed while
// the handler runs. The handler must hold a function, as calling an empty std::function throws.
int runLoggingSilence(const char* command, const std::function<int()>& handler) {
    MotorUnit* unit = installed.load();
    if (unit) unit->takeSilence();  // what came before is not this command's
    const int rc = handler();
    if (!unit) return rc;
    const MotorSilence silence = unit->takeSilence();
    // Judged by the requests, not by the handler's result: a handler can succeed although a
    // request went unanswered, as when finishSearch ignores the result of its stop. The line is
    // then still logged and rc stays as it was.
    if (silence.requests == 0) return rc;
    logLine(LogLevel::Error,
            "[PLINTH] The motor module did not answer %s during %s: %u of its requests unanswered, %u ms waited\r\n",
            motorsNamed(silence.motors).c_str(), command, static_cast<unsigned>(silence.requests),
            static_cast<unsigned>(silence.waitedMs));
    return rc;
}

}  // namespace plinth
