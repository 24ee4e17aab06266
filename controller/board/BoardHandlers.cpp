// The handlers behind SWITCH_LIGHTS, SWITCH_LEDS, DAWN_LEDS, I2C and
// RESET_LCD. Bus failures are not reported: the shadow is kept and the next
// refresh writes it again.
#include "plinth/board/Board.h"

namespace plinth {
namespace {

using namespace board;

constexpr std::uint16_t kGlareRingMask = 0x4000;
constexpr std::uint8_t kGlareRingShadowBit = 0x40;  // bit 6 of shadow byte 3
constexpr int kLedCount = 28;

struct LedPin {
    std::uint8_t address;
    std::uint16_t mask;
};

// LED bits 0-15 on 0xE8 ports 0 and 1, 16-23 on 0xEA port 0, 24-27 on 0xEA port 1 pins 0-3.
LedPin ledPin(int bit) {
    if (bit < 16) return {kExpanderLow, static_cast<std::uint16_t>(1u << bit)};
    return {kExpanderHigh, static_cast<std::uint16_t>(1u << (bit - 16))};
}

}  // namespace

int Board::switchLights(const std::uint8_t* payload) {
    const bool on = payload[0] == 1;
    setExpanderBits(kExpanderHigh, kGlareRingMask, on ? 1 : 0);
    std::uint8_t& shadow = shadow_[3];
    shadow = on ? static_cast<std::uint8_t>(shadow | kGlareRingShadowBit)
                : static_cast<std::uint8_t>(shadow & ~kGlareRingShadowBit);
    return 0;
}

int Board::switchLeds(const std::uint8_t* payload) {
    std::uint8_t* shadow = shadow_;
    shadow[0] = payload[0];
    shadow[1] = payload[1];
    shadow[2] = payload[2];
    shadow[3] = static_cast<std::uint8_t>((shadow[3] & 0xF0) | (payload[3] & 0x0F));
    const std::uint32_t leds = static_cast<std::uint32_t>(payload[0]) | (static_cast<std::uint32_t>(payload[1]) << 8) |
                               (static_cast<std::uint32_t>(payload[2]) << 16) |
                               (static_cast<std::uint32_t>(payload[3]) << 24);
    for (int bit = 0; bit < kLedCount; ++bit) {
        const LedPin pin = ledPin(bit);
        setExpanderBits(pin.address, pin.mask, (leds >> bit) & 1);
    }
    return 0;
}

int Board::dawnLeds(const std::uint8_t* payload) { return writeDawnCommand(kDawnDevice, payload[0]); }

}  // namespace plinth
