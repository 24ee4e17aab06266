#pragma once
// The board on the bus without hardware: two 16-bit I/O expanders of the
// PCA9539/PCA9555 kind at 0xE8 and 0xEA, register by register, and the
// dawn-LED device at 0x1E, which takes single command bytes. Every transfer
// is recorded in order, also the ones no device acknowledged, so that
// tests can read back exactly what went over the bus. The record keeps the
// latest transfers only: a controller that runs for days on this board
// refreshes the expanders twice a second.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "plinth/platform/i2c/I2cBus.h"

namespace plinth::i2c {

struct I2cTransaction {
    enum class Kind { WriteRegister, ReadRegister, WriteBytes };
    Kind kind;
    std::uint8_t address;
    std::uint8_t reg;                 // 0 for WriteBytes
    std::vector<std::uint8_t> bytes;  // the value written or read; WriteBytes: all bytes
    bool acknowledged;
    bool operator==(const I2cTransaction& other) const {
        return kind == other.kind && address == other.address && reg == other.reg && bytes == other.bytes &&
               acknowledged == other.acknowledged;
    }
};

class SimulatedBoard : public I2cBus {
public:
    static constexpr std::uint8_t kExpanderLow = 0xE8;
    static constexpr std::uint8_t kExpanderHigh = 0xEA;
    static constexpr std::uint8_t kDawnDevice = 0x1E;
    // The record never holds more transfers than this; the oldest half goes
    // when it is full.
    static constexpr std::size_t kRecordLimit = 65536;

    SimulatedBoard() { powerOn(); }

    bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) override;
    bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) override;
    bool writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) override;

    // Every device to its power-on state, the record emptied, faults cleared.
    void powerOn();
    // One expander loses its state (power dip): outputs high, every pin an
    // input, no inversion. The record is kept.
    void resetExpander(std::uint8_t address);
    // Levels the outside world drives on the expander's pins (bit 8 * port + pin);
    // seen on pins configured as inputs. Pull-ups make them 0xFFFF at power-on.
    void setExternalLevels(std::uint8_t address, std::uint16_t levels);
    // While set, no device acknowledges anything (a bus without its board).
    void setFailing(bool failing);

    // Raw register content (0..7); 0 for an address that is no expander.
    std::uint8_t expanderRegister(std::uint8_t address, std::uint8_t reg) const;
    // Levels on the 16 pins: outputs driven from the output registers,
    // inputs from the outside.
    std::uint16_t pinLevels(std::uint8_t address) const;
    std::vector<I2cTransaction> transactions() const;
    void clearTransactions();
    // The command bytes the dawn-LED device has taken, in order.
    std::vector<std::uint8_t> dawnCommands() const;

private:
    struct Expander {
        std::array<std::uint8_t, 8> registers{};
        std::uint16_t externalLevels = 0xFFFF;
    };
    Expander* expander(std::uint8_t address);
    const Expander* expander(std::uint8_t address) const;
    static void resetRegisters(Expander& e);
    static std::uint16_t levelsOf(const Expander& e);
    void record(I2cTransaction::Kind kind, std::uint8_t address, std::uint8_t reg, std::vector<std::uint8_t> bytes,
                bool acknowledged);

    mutable std::mutex mutex_;
    Expander low_, high_;
    std::vector<std::uint8_t> dawnCommands_;
    std::vector<I2cTransaction> record_;
    bool failing_ = false;
};

// The one simulated board of the process (what PLINTH_I2C=sim opens).
SimulatedBoard& simulatedBoard();

}  // namespace plinth::i2c
