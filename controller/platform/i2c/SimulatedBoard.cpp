/*
 * Emulates the board's devices in memory: a transfer picks its device by address, works on that
 * device's registers or command list, and is recorded with its outcome. Pin levels are not stored
 * but computed from the registers and the outside levels whenever they are read. The public
 * methods take the one mutex, while the private helpers expect it to be held already, as it is not
 * recursive.
 */
#include "plinth/platform/i2c/SimulatedBoard.h"

namespace plinth::i2c {
namespace {
// Each name is the first of a register pair: port 0 at the base, port 1 one above it.
constexpr std::uint8_t kInput0 = 0, kOutput0 = 2, kPolarity0 = 4, kConfig0 = 6, kRegisterCount = 8;

std::uint8_t portByte(std::uint16_t word, int port) { return static_cast<std::uint8_t>(word >> (8 * port)); }
}  // namespace

SimulatedBoard::Expander* SimulatedBoard::expander(std::uint8_t address) {
    if (address == kExpanderLow) return &low_;
    if (address == kExpanderHigh) return &high_;
    return nullptr;
}

const SimulatedBoard::Expander* SimulatedBoard::expander(std::uint8_t address) const {
    // The cast is harmless: the other overload only picks a member's address, and the result is
    // const again.
    return const_cast<SimulatedBoard*>(this)->expander(address);
}

void SimulatedBoard::resetRegisters(Expander& e) { e.registers = {0, 0, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}; }

// A set configuration bit makes its pin an input. With outputs 0x0050, configuration 0xFF0F and
// outside levels 0xFFFE, the pins read 0x0050 | 0xFF0E = 0xFF5E.
std::uint16_t SimulatedBoard::levelsOf(const Expander& e) {
    const std::uint16_t outputs = static_cast<std::uint16_t>(e.registers[kOutput0] | (e.registers[kOutput0 + 1] << 8));
    const std::uint16_t inputs = static_cast<std::uint16_t>(e.registers[kConfig0] | (e.registers[kConfig0 + 1] << 8));
    return static_cast<std::uint16_t>((outputs & ~inputs) | (e.externalLevels & inputs));
}

void SimulatedBoard::record(I2cTransaction::Kind kind, std::uint8_t address, std::uint8_t reg,
                            std::vector<std::uint8_t> bytes, bool acknowledged) {
    // Dropping half at once, 65536 down to 32768, spares moving the whole record at every later
    // transfer.
    if (record_.size() >= kRecordLimit)
        record_.erase(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 2));
    record_.push_back(I2cTransaction{kind, address, reg, std::move(bytes), acknowledged});
}

bool SimulatedBoard::writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A failing bus looks the same as an unknown address: no expander, so no acknowledgement, but
    // still a record.
    Expander* e = failing_ ? nullptr : expander(address);
    const bool ack = e && reg < kRegisterCount;
    // The input ports are read-only: the write is taken and changes nothing.
    if (ack && reg >= kOutput0) e->registers[reg] = value;
    record(I2cTransaction::Kind::WriteRegister, address, reg, {value}, ack);
    return ack;
}

bool SimulatedBoard::readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Expander* e = failing_ ? nullptr : expander(address);
    const bool ack = e && reg < kRegisterCount;
    if (ack) {
        if (reg < kOutput0) {
            const int port = reg - kInput0;
            // Inversion applies to reads of the input ports only: level byte 0xFE with polarity
            // 0x01 reads as 0xFF, while pinLevels still reports 0xFE.
            value = static_cast<std::uint8_t>(portByte(levelsOf(*e), port) ^ e->registers[kPolarity0 + port]);
        } else {
            value = e->registers[reg];
        }
    }
    record(I2cTransaction::Kind::ReadRegister, address, reg,
           ack ? std::vector<std::uint8_t>{value} : std::vector<std::uint8_t>{}, ack);
    return ack;
}

bool SimulatedBoard::writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::uint8_t> data(bytes, bytes + count);
    bool ack = false;
    // The device takes bytes only this way; register transfers to its address find no expander and
    // go unacknowledged.
    if (!failing_ && address == kDawnDevice) {
        dawnCommands_.insert(dawnCommands_.end(), data.begin(), data.end());
        ack = true;
    } else if (Expander* e = failing_ ? nullptr : expander(address); e && count > 0 && bytes[0] < kRegisterCount) {
        // Command byte, then data that alternates within the register pair.
        std::uint8_t reg = bytes[0];
        // {2, 0x11, 0x22, 0x33} puts 0x11 in register 2, 0x22 in 3, then 0x33 over 0x11 in 2. A
        // command byte alone is acknowledged and changes nothing.
        for (std::size_t i = 1; i < count; ++i, reg ^= 1)
            if (reg >= kOutput0) e->registers[reg] = bytes[i];
        ack = true;
    }
    record(I2cTransaction::Kind::WriteBytes, address, 0, std::move(data), ack);
    return ack;
}

void SimulatedBoard::powerOn() {
    std::lock_guard<std::mutex> lock(mutex_);
    resetRegisters(low_);
    resetRegisters(high_);
    low_.externalLevels = high_.externalLevels = 0xFFFF;
    dawnCommands_.clear();
    record_.clear();
    failing_ = false;
}

void SimulatedBoard::resetExpander(std::uint8_t address) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The outside levels stay, unlike in powerOn, as they are not the expander's own state.
    if (Expander* e = expander(address)) resetRegisters(*e);
}

void SimulatedBoard::setExternalLevels(std::uint8_t address, std::uint16_t levels) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Expander* e = expander(address)) e->externalLevels = levels;
}

void SimulatedBoard::setFailing(bool failing) {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_ = failing;
}

// Looks past the bus: nothing is recorded and setFailing has no effect. Registers 0 and 1 stay 0
// here, as input levels are never stored; pinLevels gives those.
std::uint8_t SimulatedBoard::expanderRegister(std::uint8_t address, std::uint8_t reg) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Expander* e = expander(address);
    return e && reg < kRegisterCount ? e->registers[reg] : 0;
}

std::uint16_t SimulatedBoard::pinLevels(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Expander* e = expander(address);
    return e ? levelsOf(*e) : 0;
}

std::vector<I2cTransaction> SimulatedBoard::transactions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy made under the lock, so the caller can walk it while transfers go on.
    return record_;
}

void SimulatedBoard::clearTransactions() {
    std::lock_guard<std::mutex> lock(mutex_);
    record_.clear();
}

std::vector<std::uint8_t> SimulatedBoard::dawnCommands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dawnCommands_;
}

SimulatedBoard& simulatedBoard() {
    // Built at first use, once even if threads race to it.
    static SimulatedBoard board;
    return board;
}

}  // namespace plinth::i2c
