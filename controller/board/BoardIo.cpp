// The free functions of BoardIo.h on the controller's one board.
#include "plinth/board/BoardIo.h"

#include "plinth/board/Board.h"
#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

Board* installed = nullptr;  // the command loop's thread only, as the board

// What a board that is not open gives.
constexpr int kRefused = 1;
constexpr std::uint8_t kNoShadow[4] = {};

}  // namespace

void installBoard(Board* board) { installed = board; }

Board* installedBoard() { return installed; }

Board::~Board() {
    if (installed == this) installed = nullptr;
}

int jidaOpen() { return installed ? installed->open(env::i2cBus()) : 0; }

int jidaClose() { return installed ? installed->close() : 0; }

void initIoExpanders() {
    if (installed) installed->initIoExpanders();
}

void refreshIoExpanders() {
    if (installed) installed->refreshIoExpanders();
}

int setExpanderBits(std::uint8_t address, std::uint16_t mask, int on) {
    return installed ? installed->setExpanderBits(address, mask, on) : kRefused;
}

int getExpanderBit(std::uint8_t address, std::uint16_t mask, int& bit) {
    return installed ? installed->getExpanderBit(address, mask, bit) : kRefused;
}

int writeDawnCommand(std::uint8_t address, std::uint8_t command) {
    return installed ? installed->writeDawnCommand(address, command) : kRefused;
}

int switchLights(const std::uint8_t* payload) { return installed ? installed->switchLights(payload) : 0; }

int switchLeds(const std::uint8_t* payload) { return installed ? installed->switchLeds(payload) : 0; }

int dawnLeds(const std::uint8_t* payload) { return installed ? installed->dawnLeds(payload) : kRefused; }

int noOperation() { return 0; }

const std::uint8_t* ioShadow() { return installed ? installed->shadow() : kNoShadow; }

}  // namespace plinth
