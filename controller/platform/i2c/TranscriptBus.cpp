/*
 * Stands in front of another bus: a transfer goes to the inner bus first and is recorded after it,
 * so that its line can carry the result and the time it was done. open() creates the file and
 * hands it to the new object, whose destructor closes it. The transfer methods share note(), which
 * builds the line in memory and writes it with a single call.
 */
#include "plinth/platform/i2c/TranscriptBus.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plinth::i2c {
namespace {

long long nowUs() {
    using namespace std::chrono;
    // The steady clock does not jump when the wall clock is set, so times in a transcript never
    // run backwards.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// " XX": at least two hex digits. The buffer holds the widest value, so that
// no digit of a transcript line is ever cut off.
void appendHex(std::string& line, unsigned value) {
    // sizeof counts the terminating zero too: a blank, eight digits and the zero make 10.
    char hex[sizeof " FFFFFFFF"];
    const int written = std::snprintf(hex, sizeof hex, " %02X", value);
    if (written > 0) line.append(hex, static_cast<std::size_t>(written));
}

}  // namespace

std::shared_ptr<TranscriptBus> TranscriptBus::open(std::shared_ptr<I2cBus> inner, const std::string& path,
                                                   std::string& error) {
    // "w" empties an earlier transcript of that name; "e" closes the file on exec, so a child
    // program does not inherit it.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) {
        error = "transcript " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Whole lines reach the file at once, so a reader never sees half of one.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<TranscriptBus>(new TranscriptBus(std::move(inner), file));
}

TranscriptBus::TranscriptBus(std::shared_ptr<I2cBus> inner, std::FILE* file)
    : inner_(std::move(inner)), file_(file), startUs_(nowUs()) {}

TranscriptBus::~TranscriptBus() { std::fclose(file_); }

void TranscriptBus::note(char kind, std::uint8_t address, int reg, const std::uint8_t* bytes, std::size_t count,
                         bool ack) {
    std::string line = std::to_string(nowUs() - startUs_) + " " + kind;
    appendHex(line, address);
    // reg is an int so that -1 can mean "no register" while 0 to 255 all stay usable.
    if (reg < 0) {
        line += " -";
    } else {
        appendHex(line, static_cast<unsigned>(reg));
    }
    for (std::size_t i = 0; i < count; ++i) appendHex(line, bytes[i]);
    line += ack ? " ack\n" : " nack\n";
    std::fputs(line.c_str(), file_);
}

bool TranscriptBus::writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    const bool ack = inner_->writeRegister(address, reg, value);
    note('W', address, reg, &value, 1, ack);
    return ack;
}

bool TranscriptBus::readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) {
    const bool ack = inner_->readRegister(address, reg, value);
    // After a failed read value may hold nothing from the device, so no byte is noted.
    note('R', address, reg, &value, ack ? 1 : 0, ack);
    return ack;
}

bool TranscriptBus::writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) {
    const bool ack = inner_->writeBytes(address, bytes, count);
    note('B', address, -1, bytes, count, ack);
    return ack;
}

}  // namespace plinth::i2c
