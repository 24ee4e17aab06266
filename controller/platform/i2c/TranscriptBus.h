#pragma once
// A bus that writes every transfer of the bus it stands in front of to a
// text file as it happens, one line each, so that a process outside PLINTH
// (a test, an operator) can follow what went over the simulated board's bus
// and when. Line: microseconds since the transcript began, the kind (W
// register write, R register read, B bytes), the address and register in
// hex ("-" for B), the bytes in hex, "ack" or "nack".
//   "1500123 W EA 03 40 ack"
#include <cstdio>
#include <memory>
#include <string>

#include "plinth/platform/i2c/I2cBus.h"

namespace plinth::i2c {

class TranscriptBus : public I2cBus {
public:
    // nullptr with a reason in error when the file cannot be created.
    static std::shared_ptr<TranscriptBus> open(std::shared_ptr<I2cBus> inner, const std::string& path,
                                               std::string& error);
    ~TranscriptBus() override;
    TranscriptBus(const TranscriptBus&) = delete;
    TranscriptBus& operator=(const TranscriptBus&) = delete;

    bool writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) override;
    bool readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) override;
    bool writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) override;

private:
    TranscriptBus(std::shared_ptr<I2cBus> inner, std::FILE* file);
    void note(char kind, std::uint8_t address, int reg, const std::uint8_t* bytes, std::size_t count, bool ack);

    std::shared_ptr<I2cBus> inner_;
    std::FILE* file_;
    long long startUs_;
};

}  // namespace plinth::i2c
