/*
 * Lets GoogleTest show a transfer as, say, W(0x20, 5, 0x1) instead of raw bytes.
 */
#pragma once
// Readable failure output for recorded bus transfers.
#include <ostream>

#include "plinth/platform/i2c/SimulatedBoard.h"

namespace plinth::i2c {

inline void PrintTo(const I2cTransaction& t, std::ostream* os) {
    // Indexed by the kind's number, so the letters must follow the order of its enumerators.
    static const char* kinds[] = {"W", "R", "B"};
    *os << kinds[static_cast<int>(t.kind)] << "(0x" << std::hex << int(t.address) << ", " << int(t.reg) << ",";
    for (auto b : t.bytes) *os << " 0x" << int(b);
    *os << std::dec << (t.acknowledged ? ")" : " nack)");
}

}  // namespace plinth::i2c
