#pragma once
// i2c-dev backend: one open adapter node, the device chosen per transfer
// with I2C_SLAVE.
#include <string>

#include "plinth/platform/i2c/I2cBus.h"

namespace plinth::i2c {

class LinuxI2cBus : public I2cBus {
public:
    // nullptr with a reason when the node cannot be opened or is no adapter.
    static std::unique_ptr<LinuxI2cBus> open(const std::string& path, std::string& error);
    ~LinuxI2cBus() override;
    LinuxI2cBus(const LinuxI2cBus&) = delete;
    LinuxI2cBus& operator=(const LinuxI2cBus&) = delete;

    bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) override;
    bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) override;
    bool writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) override;

private:
    explicit LinuxI2cBus(int fd) : fd_(fd) {}
    bool select(std::uint8_t address);
    bool transmit(const std::uint8_t* bytes, std::size_t count);

    int fd_;
    int selected_ = -1;
};

}  // namespace plinth::i2c
