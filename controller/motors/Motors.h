#pragma once
// The three stepper motors on the TMCL module at address 1 on "COM2:".
// Motor 0 height, 1 display, 2 filter. Positions in full steps unless said.
#include <cstdint>
#include <string>

#include "serial/SerialPorts.h"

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

// Handlers behind the command words (uses controllerConfig() and soft
// timers 2, 3, 5).
int initMotors(ComHandle port);
int calibrateMotors(ComHandle port, std::uint16_t mask);  // bit 2 display, bit 4 filter
int runMotor(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::uint32_t target,
             std::int32_t& position, int speed);
void displayDistanceToSteps(std::uint32_t distanceUm, std::int32_t& microsteps);
int motorMoveDisplay(ComHandle port, std::uint32_t distanceUm, int flag);
int motorSetFilter(ComHandle port, std::int32_t position);
int motorAdjustHeight(ComHandle port, std::uint32_t value, int flag);

// Remembered positions (full steps), for the loop and tests.
void resetMotorState();

}  // namespace plinth
