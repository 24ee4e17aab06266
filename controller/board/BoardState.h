#pragma once
// What the board I/O keeps between commands: the open bus (none while no
// board is open) and the shadow of the expanders' output ports. Used by the
// command loop's thread only.
#include <cstdint>
#include <memory>

#include "platform/i2c/I2cBus.h"

namespace plinth::board {

constexpr std::uint8_t kExpanderLow = 0xE8;
constexpr std::uint8_t kExpanderHigh = 0xEA;
constexpr std::uint8_t kDawnDevice = 0x1E;

enum Register : std::uint8_t { Input0 = 0, Output0 = 2, Polarity0 = 4, Config0 = 6 };

// The one pin of 0xEA that is an input (port 1, pin 7).
constexpr std::uint8_t kHighExpanderPort1Inputs = 0x80;

struct BoardState {
    std::shared_ptr<i2c::I2cBus> bus;
    std::uint8_t shadow[4] = {};  // 0xE8 out0, out1, 0xEA out0, out1
};

BoardState& boardState();

// Bus transfers that simply fail while no board is open.
bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value);
bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value);

}  // namespace plinth::board
