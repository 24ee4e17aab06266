/*
 * Turns the configured text into a bus backend, testing for the simulated forms before treating it
 * as a device path.
 */
#include <memory>

#include "plinth/platform/i2c/I2cBus.h"
#include "plinth/platform/i2c/LinuxI2cBus.h"
#include "plinth/platform/i2c/SimulatedBoard.h"
#include "plinth/platform/i2c/TranscriptBus.h"

namespace plinth::i2c {

std::shared_ptr<I2cBus> openI2cBus(const std::string& where, std::string& error) {
    static const std::string kSimWithTranscript = "sim:";
    // The board is a static object, so this pointer's deleter must do nothing.
    const std::shared_ptr<I2cBus> board(&simulatedBoard(), [](I2cBus*) {});
    if (where == "sim") return board;
    if (where.rfind(kSimWithTranscript, 0) == 0)
        return TranscriptBus::open(board, where.substr(kSimWithTranscript.size()), error);
    return LinuxI2cBus::open(where, error);
}

}  // namespace plinth::i2c
