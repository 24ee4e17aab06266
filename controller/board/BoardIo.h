#pragma once
// The board's I2C devices: two 16-bit I/O expanders (0xE8, 0xEA) carrying
// the 28 visual-field LEDs and the glare ring, and the dawn-LED device at
// 0x1E. The bus is /dev/i2c-N or the simulated board (PLINTH_I2C=sim;
// platform/i2c/SimulatedBoard.h gives tests its record of transfers).
// The functions act on the installed board (Board.h), which keeps the bus
// and the shadow between commands; without one they act as on a board that
// is not open. Used by the command loop's thread only.
#include <cstdint>

namespace plinth {

int jidaOpen();   // 1 board open (or already open); 0 not (logged; start-up goes on)
int jidaClose();  // 1 closed; 0 no board was open
void initIoExpanders();
void refreshIoExpanders();
int setExpanderBits(std::uint8_t address, std::uint16_t mask, int on);   // 0 done; 1 refused/failed
int getExpanderBit(std::uint8_t address, std::uint16_t mask, int& bit);  // 0 done; 1 refused/failed
int writeDawnCommand(std::uint8_t address, std::uint8_t command);        // 0 written; 1 refused/failed
int switchLights(const std::uint8_t* payload);                           // 0
int switchLeds(const std::uint8_t* payload);                             // 0
int dawnLeds(const std::uint8_t* payload);                               // writeDawnCommand(0x1E, payload[0])
int noOperation();                                                       // 0

// The four shadow bytes (0xE8 out0, out1, 0xEA out0, out1), for tests; all 0
// without an installed board.
const std::uint8_t* ioShadow();

}  // namespace plinth
