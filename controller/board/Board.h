#pragma once
// The board I/O as the controller knows it between commands: the open I2C
// bus (none while no board is open) and the shadow of the expanders' output
// ports. The free functions of BoardIo.h drive the board the controller
// installs for its run; tests make their own on a bus of their choosing.
// Used by the command loop's thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "plinth/platform/i2c/I2cBus.h"

namespace plinth {

namespace board {

constexpr std::uint8_t kExpanderLow = 0xE8;
constexpr std::uint8_t kExpanderHigh = 0xEA;
constexpr std::uint8_t kDawnDevice = 0x1E;

enum Register : std::uint8_t { Input0 = 0, Output0 = 2, Polarity0 = 4, Config0 = 6 };

// The one pin of 0xEA that is an input (port 1, pin 7).
constexpr std::uint8_t kHighExpanderPort1Inputs = 0x80;

}  // namespace board

class Board {
public:
    Board() = default;                                 // no board open yet
    explicit Board(std::shared_ptr<i2c::I2cBus> bus);  // this bus open
    ~Board();                                          // no longer the installed board, should it be
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Opens the bus at where (as i2c::openI2cBus takes it) unless one is
    // open: 1 open, 0 not (logged). close: 1 closed, 0 none was open.
    int open(const std::string& where);
    int close();
    bool isOpen() const { return bus_ != nullptr; }

    // As their namesakes in BoardIo.h.
    void initIoExpanders();
    void refreshIoExpanders();
    int setExpanderBits(std::uint8_t address, std::uint16_t mask, int on);
    int getExpanderBit(std::uint8_t address, std::uint16_t mask, int& bit);
    int writeDawnCommand(std::uint8_t address, std::uint8_t command);
    int switchLights(const std::uint8_t* payload);
    int switchLeds(const std::uint8_t* payload);
    int dawnLeds(const std::uint8_t* payload);

    // The four shadow bytes: 0xE8 out0, out1, 0xEA out0, out1.
    const std::uint8_t* shadow() const { return shadow_; }

private:
    // Bus transfers that simply fail while no board is open.
    bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value);
    bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value);
    void configureExpander(std::uint8_t address, std::uint8_t port1Inputs);

    std::shared_ptr<i2c::I2cBus> bus_;
    std::uint8_t shadow_[4] = {};
};

// The board the free functions of BoardIo.h act on; nullptr for none. The
// controller installs the board it owns for its run and takes it back when
// it shuts down.
void installBoard(Board* board);
Board* installedBoard();

}  // namespace plinth
