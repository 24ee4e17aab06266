#pragma once
// The handlers behind the command words, as the dispatcher sees them. The
// device implementation calls the display, motor and board parts; tests put
// a recording stand-in in its place.
#include <cstddef>
#include <cstdint>

namespace plinth {

class CommandHandlers {
public:
    virtual ~CommandHandlers() = default;

    // payload: the packet's picture path, length bytes (zero padded behind).
    virtual int displayImage(const char* payload, std::size_t length) = 0;
    virtual int adjustHeight(std::uint32_t value) = 0;
    virtual int rotateHeight(int direction) = 0;  // RotateRight (up) or RotateLeft (down)
    virtual int stopHeight() = 0;
    virtual int moveDisplay(std::uint32_t distanceUm) = 0;
    virtual int setFilter(std::uint16_t position) = 0;
    virtual int calibrate(std::uint16_t mask) = 0;
    virtual int switchLights(const std::uint8_t* payload) = 0;
    virtual int switchLeds(const std::uint8_t* payload) = 0;
    virtual int dawnLeds(const std::uint8_t* payload) = 0;
    virtual int startScreensaver() = 0;
    virtual int noOperation() = 0;
};

}  // namespace plinth
