// The board library of the original unit comes down to opening the I2C bus
// named by PLINTH_I2C.
#include "plinth/board/Board.h"
#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"

namespace plinth {

Board::Board(std::shared_ptr<i2c::I2cBus> bus) : bus_(std::move(bus)) {}

bool Board::writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    return bus_ && bus_->writeRegister(address, reg, value);
}

bool Board::readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) {
    return bus_ && bus_->readRegister(address, reg, value);
}

int Board::open(const std::string& where) {
    if (bus_) return 1;
    std::string error;
    bus_ = i2c::openI2cBus(where, error);
    if (bus_) return 1;
    // There is no screen to hold a message box on; the same texts go to the
    // log and the start-up carries on without the board.
    logLine(LogLevel::Error, "[PLINTH] Fenwood JIDA I2C Test Application: Could not open a CPU Board\r\n");
    logLine(LogLevel::Error, "[PLINTH] I2C bus >%s<: %s\r\n", quotedPath(where).c_str(), quotedPath(error).c_str());
    return 0;
}

int Board::close() {
    if (!bus_) return 0;
    bus_.reset();
    return 1;
}

}  // namespace plinth
