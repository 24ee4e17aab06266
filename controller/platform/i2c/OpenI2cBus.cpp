#include <memory>

#include "platform/i2c/I2cBus.h"
#include "platform/i2c/LinuxI2cBus.h"
#include "platform/i2c/SimulatedBoard.h"

namespace plinth::i2c {

std::shared_ptr<I2cBus> openI2cBus(const std::string& where, std::string& error) {
    if (where == "sim") return std::shared_ptr<I2cBus>(&simulatedBoard(), [](I2cBus*) {});
    return LinuxI2cBus::open(where, error);
}

}  // namespace plinth::i2c
