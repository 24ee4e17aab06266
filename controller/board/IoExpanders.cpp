#include "plinth/board/Board.h"

namespace plinth {
namespace {

using namespace board;

struct PortBits {
    std::uint8_t port;
    std::uint8_t mask;
};

bool isExpander(std::uint8_t address) { return address == kExpanderLow || address == kExpanderHigh; }

// A mask below 0x100 names port 0 by its low byte, from 0x100 port 1 by its
// high byte; nothing above 0x8000 names a pin.
bool decodeMask(std::uint8_t address, std::uint16_t mask, PortBits& bits) {
    if (!isExpander(address) || mask > 0x8000) return false;
    if (mask < 0x100)
        bits = {0, static_cast<std::uint8_t>(mask)};
    else
        bits = {1, static_cast<std::uint8_t>(mask >> 8)};
    return true;
}

bool isDawnCommand(std::uint8_t command) {
    switch (command) {
    case 0x0A:
    case 0xF5:
    case 0x0B:
    case 0xF4:
    case 0x0C:
    case 0xF3: return true;
    default: return false;
    }
}

}  // namespace

void Board::configureExpander(std::uint8_t address, std::uint8_t port1Inputs) {
    writeRegister(address, Config0, 0);
    writeRegister(address, Config0 + 1, port1Inputs);
    writeRegister(address, Polarity0, 0);
    writeRegister(address, Polarity0 + 1, 0);
}

void Board::initIoExpanders() {
    writeRegister(kExpanderLow, Output0, 0);
    writeRegister(kExpanderLow, Output0 + 1, 0);
    configureExpander(kExpanderLow, 0);
    writeRegister(kExpanderHigh, Output0, 0);
    writeRegister(kExpanderHigh, Output0 + 1, 0);
    configureExpander(kExpanderHigh, kHighExpanderPort1Inputs);
}

// Rewrites outputs, directions and polarity from scratch, so that an expander
// that lost its state is back within one refresh.
void Board::refreshIoExpanders() {
    const std::uint8_t* shadow = shadow_;
    writeRegister(kExpanderLow, Output0, shadow[0]);
    writeRegister(kExpanderLow, Output0 + 1, shadow[1]);
    configureExpander(kExpanderLow, 0);
    writeRegister(kExpanderHigh, Output0, shadow[2]);
    writeRegister(kExpanderHigh, Output0 + 1, shadow[3]);
    configureExpander(kExpanderHigh, kHighExpanderPort1Inputs);
}

int Board::setExpanderBits(std::uint8_t address, std::uint16_t mask, int on) {
    PortBits bits{};
    if (!decodeMask(address, mask, bits)) return 1;
    const std::uint8_t reg = static_cast<std::uint8_t>(Output0 + bits.port);
    std::uint8_t value = 0;
    if (!readRegister(address, reg, value)) return 1;
    value = (on & 1) ? static_cast<std::uint8_t>(value | bits.mask) : static_cast<std::uint8_t>(value & ~bits.mask);
    return writeRegister(address, reg, value) ? 0 : 1;
}

int Board::getExpanderBit(std::uint8_t address, std::uint16_t mask, int& bit) {
    PortBits bits{};
    if (!decodeMask(address, mask, bits)) return 1;
    std::uint8_t config = 0;
    if (!readRegister(address, static_cast<std::uint8_t>(Config0 + bits.port), config)) return 1;
    const bool inputs = (config & bits.mask) == bits.mask;
    const std::uint8_t reg = static_cast<std::uint8_t>((inputs ? Input0 : Output0) + bits.port);
    std::uint8_t value = 0;
    if (!readRegister(address, reg, value)) return 1;
    bit = (value & bits.mask) != 0 ? 1 : 0;
    return 0;
}

int Board::writeDawnCommand(std::uint8_t address, std::uint8_t command) {
    if (address != kDawnDevice || !isDawnCommand(command)) return 1;
    return bus_ && bus_->writeBytes(address, &command, 1) ? 0 : 1;
}

}  // namespace plinth
