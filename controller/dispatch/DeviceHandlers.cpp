/*
 * Carries out the dispatcher's commands by forwarding each to a free function and returning that
 * function's int unchanged as the result. Motor commands share motorPort_ and go through
 * runLoggingSilence as a lambda paired with their command word, while picture, light and idle
 * commands are called directly.
 */
#include "plinth/dispatch/DeviceHandlers.h"

#include "linkwire/CommandWords.h"
#include "plinth/board/BoardIo.h"
#include "plinth/display/InnerDisplay.h"
#include "plinth/motors/Motors.h"

namespace plinth {
namespace {
// Used by rotateHeight for both directions, so a change here alters up and down alike.
constexpr int kHeightSpeed = 8;
namespace command = linkwire::command;
using command::word;
}  // namespace

// A command's answer goes out once its picture is presented; the headless
// dump of the frame follows on its own thread, so that neither this answer
// nor the next command waits for the encoder.
int DeviceHandlers::displayImage(const char* payload, std::size_t length) {
    return plinth::displayImage(payload, length, OnPresented::Return);
}
int DeviceHandlers::adjustHeight(std::uint32_t value) {
    // The lambda holds value by reference, so it must not be kept or run after this method
    // returns; the same goes for the other motor commands.
    return runLoggingSilence(word(command::ADJUST_HEIGHT), [&] { return motorAdjustHeight(motorPort_, value, 0); });
}
int DeviceHandlers::rotateHeight(int direction) {
    // Any direction other than RotateRight gets the HEIGHT_DOWN word, while motorRotate still
    // receives direction as given.
    return runLoggingSilence(word(direction == RotateRight ? command::HEIGHT_UP : command::HEIGHT_DOWN),
                             [&] { return motorRotate(motorPort_, MotorHeight, direction, kHeightSpeed); });
}
int DeviceHandlers::stopHeight() {
    return runLoggingSilence(word(command::HEIGHT_STOP), [&] { return motorStop(motorPort_, MotorHeight); });
}
int DeviceHandlers::moveDisplay(std::uint32_t distanceUm) {
    return runLoggingSilence(word(command::MOVE_DISPLAY), [&] { return motorMoveDisplay(motorPort_, distanceUm, 0); });
}
int DeviceHandlers::setFilter(std::uint16_t position) {
    return runLoggingSilence(word(command::SET_FILTER), [&] { return motorSetFilter(motorPort_, position); });
}
int DeviceHandlers::calibrate(std::uint16_t mask) {
    return runLoggingSilence(word(command::CALIBRATE), [&] { return calibrateMotors(motorPort_, mask); });
}
// The plinth:: prefix is needed: without it the name would find this member first and the method
// would call itself without end.
int DeviceHandlers::switchLights(const std::uint8_t* payload) { return plinth::switchLights(payload); }
int DeviceHandlers::switchLeds(const std::uint8_t* payload) { return plinth::switchLeds(payload); }
int DeviceHandlers::dawnLeds(const std::uint8_t* payload) { return plinth::dawnLeds(payload); }
int DeviceHandlers::startScreensaver() { return plinth::startScreensaver(OnPresented::Return); }
int DeviceHandlers::noOperation() { return plinth::noOperation(); }

}  // namespace plinth
