#pragma once
// The board's I2C bus, as the controller sees it: register and byte
// transfers to a device. Addresses are the 8-bit bus addresses the board's
// devices are known by (0xE8, 0xEA, 0x1E); a backend that needs the 7-bit
// form shifts them (0xE8 -> 0x74). Every call reports whether the device
// took the transfer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plinth::i2c {

class I2cBus {
public:
    virtual ~I2cBus() = default;
    virtual bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) = 0;
    virtual bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) = 0;
    virtual bool writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) = 0;
};

constexpr std::uint8_t toSevenBitAddress(std::uint8_t busAddress) { return static_cast<std::uint8_t>(busAddress >> 1); }

// "sim" gives the process's simulated board (simulatedBoard()); "sim:FILE"
// the same with a transcript of every transfer written to FILE
// (TranscriptBus.h); anything else is opened as an i2c-dev node
// (/dev/i2c-N). nullptr with a reason in error when the bus cannot be opened.
std::shared_ptr<I2cBus> openI2cBus(const std::string& where, std::string& error);

}  // namespace plinth::i2c
