#pragma once
// The three stepper motors on the TMCL module at address 1 on "COM2:".
// Motor 0 height, 1 display, 2 filter. Positions in full steps unless said.
// The functions act on the installed motor unit (MotorUnit.h), whose state
// they keep between commands. Without one nothing is sent: each gives -5
// (calibrateMotors -1), as on a port that is not open, and the positions and
// the count read 0.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "plinth/serial/SerialPorts.h"

namespace plinth {

enum MotorNumber : std::uint8_t { MotorHeight = 0, MotorDisplay = 1, MotorFilter = 2 };
enum RotateDirection : int { RotateRight = 1, RotateLeft = 2 };

// Single exchanges: 0, or -5 write failed, -4 reply missing/short (500 ms),
// -1 wrong module address, -2 wrong instruction, -6 status not 100.
int motorRotate(ComHandle port, std::uint8_t motor, int direction, int speed);
int motorStop(ComHandle port, std::uint8_t motor);
int motorMoveTo(ComHandle port, std::uint8_t motor, std::int32_t position);
int setMotorMaxSpeed(ComHandle port, std::uint8_t motor, std::int32_t value);
int setMotorMaxAccel(ComHandle port, std::uint8_t motor, std::int32_t value);
int setMotorRampMode(ComHandle port, std::uint8_t motor, std::uint8_t mode);
int setMotorActualPos(ComHandle port, std::uint8_t motor, std::int32_t value);
int getMotorActualPos(ComHandle port, std::uint8_t motor, std::int32_t& value);
int searchMotorRefPosStatus(ComHandle port, std::uint8_t motor, std::int32_t& value);
int getMotorVersion(ComHandle port, std::u16string& version);  // 8 characters
// The same, telling how many reply bytes came (0: the module was silent).
int getMotorVersion(ComHandle port, std::u16string& version, std::size_t& replyBytes);

// Any axis parameter (instruction 5 set, 6 get); same results as above.
int setAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t value);
int getAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t& value);

// Handlers behind the command words (uses controllerConfig() and soft
// timers 2, 3, 5).
int initMotors(ComHandle port);
// bit 2 display, bit 4 filter. -1 a rotation could not be started or a
// switch or position read failed, -2 the move after the search failed (every
// motor it started is stopped before either is returned); kMotorTimedOut a
// switch not reached in time (that motor is stopped and its real position
// becomes its last position); kMotorStopped a stop was asked for during the
// search or its move (every motor it started is stopped, as on a failure).
int calibrateMotors(ComHandle port, std::uint16_t mask);
// 0; -2 unknown motor; the exchange code when the limit switch cannot be read
// before the move or the module does not take the move (the motor is then
// stopped at once); kMotorTimedOut when the target is not reached in time
// (the motor is stopped), kMotorStopped when a stop is asked for before it
// arrives (the motor is stopped). position is the best-known one in every case but
// -2: where the motor really is, else previousPosition.
// Height targets are signed full steps (the value's 32 bits as int32).
int runMotor(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::uint32_t target,
             std::int32_t& position, int speed);
void displayDistanceToSteps(std::uint32_t distanceUm, std::int32_t& microsteps);
int motorMoveDisplay(ComHandle port, std::uint32_t distanceUm, int flag);
int motorSetFilter(ComHandle port, std::int32_t position);
int motorAdjustHeight(ComHandle port, std::uint32_t value, int flag);

constexpr int kMotorTimedOut = -3;
// A command's wait on its module ended by a stop asked of the controller.
constexpr int kMotorStopped = -7;
constexpr std::uint32_t kMoveTimeoutMs = 10000;    // soft timer 5
constexpr std::uint32_t kSearchTimeoutMs = 60000;  // soft timers 2 (display) and 3 (filter)

// Stops the motor and takes its real position (offset removed) as its last
// position, after a search that did not end as planned. 0, or the exchange
// code of the position read (the last position is then left as it was).
int haltAndRemember(ComHandle port, std::uint8_t motor);

// Remembered positions (full steps), for the loop and tests.
std::int32_t lastDisplayPosition();
std::int32_t lastFilterPosition();  // modulo 200
std::int32_t lastHeightPosition();

// TMCL exchanges the installed unit has done (for measurements).
std::uint64_t motorExchangeCount();

// Requests the module left without a full reply within the motor port's
// wait: the motors they were for (bit n for motor n), how many, and the time
// spent waiting for them.
struct MotorSilence {
    std::uint8_t motors = 0;
    std::uint32_t requests = 0;
    std::uint32_t waitedMs = 0;
};

// Runs a command's motor handler. When the module left any of its requests
// unanswered, one line names the motors, the command and the time waited:
// a silent module otherwise fails the command without a word in the log.
// The handler's result.
int runLoggingSilence(const char* command, const std::function<int()>& handler);

}  // namespace plinth
