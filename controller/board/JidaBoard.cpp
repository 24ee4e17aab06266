// The board library of the original unit comes down to opening the I2C bus
// named by PLINTH_I2C.
#include <string>

#include "board/BoardIo.h"
#include "board/BoardState.h"
#include "log/Log.h"
#include "platform/env/Environment.h"

namespace plinth {
namespace board {

BoardState& boardState() {
    static BoardState state;
    return state;
}

bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    const auto& bus = boardState().bus;
    return bus && bus->writeRegister(address, reg, value);
}

bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) {
    const auto& bus = boardState().bus;
    return bus && bus->readRegister(address, reg, value);
}

}  // namespace board

int jidaOpen() {
    board::BoardState& state = board::boardState();
    if (state.bus) return 1;
    const std::string where = env::i2cBus();
    std::string error;
    state.bus = i2c::openI2cBus(where, error);
    if (state.bus) return 1;
    // There is no screen to hold a message box on; the same texts go to the
    // log and the start-up carries on without the board.
    logLine("[PLINTH] Fenwood JIDA I2C Test Application: Could not open a CPU Board\r\n");
    logLine("[PLINTH] I2C bus >%s<: %s\r\n", where.c_str(), error.c_str());
    return 0;
}

int jidaClose() {
    board::BoardState& state = board::boardState();
    if (!state.bus) return 0;
    state.bus.reset();
    return 1;
}

}  // namespace plinth
