/*
 * Overrides each handler the dispatcher calls and keeps only the port handle between calls, so an
 * outcome reaches the client solely through the returned int.
 */
#pragma once
// The handlers of the real unit: inner display, motors on the motor port,
// board I/O.
#include "plinth/dispatch/CommandHandlers.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {

class DeviceHandlers : public CommandHandlers {
public:
    explicit DeviceHandlers(ComHandle motorPort) : motorPort_(motorPort) {}

    int displayImage(const char* payload, std::size_t length) override;
    int adjustHeight(std::uint32_t value) override;
    int rotateHeight(int direction) override;
    int stopHeight() override;
    int moveDisplay(std::uint32_t distanceUm) override;
    int setFilter(std::uint16_t position) override;
    int calibrate(std::uint16_t mask) override;
    // The payload comes without its length, so the arguments do not tell how many bytes were
    // received.
    int switchLights(const std::uint8_t* payload) override;
    int switchLeds(const std::uint8_t* payload) override;
    int dawnLeds(const std::uint8_t* payload) override;
    // The dispatcher answers RE_SUCCESS only for a result above 0.
    int startScreensaver() override;
    int noOperation() override;

private:
    ComHandle motorPort_;
};

}  // namespace plinth
