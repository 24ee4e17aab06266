#pragma once
// What the fuzz targets share: the entry libFuzzer calls, and the check that
// turns a broken promise of the code under test into a crash the fuzzer
// records with its input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition, ...)                                                                    \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  ", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                                        \
            std::fputc('\n', stderr);                                                                 \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

namespace fuzz {

// Takes the input apart front to back: small numbers that steer the run
// (read sizes, time steps) and the bytes in between.
class InputCursor {
public:
    InputCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return at_ >= size_; }
    std::size_t left() const { return size_ - at_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }

    // Up to count bytes; fewer at the end of the input.
    const std::uint8_t* take(std::size_t count, std::size_t& taken) {
        taken = count < left() ? count : left();
        const std::uint8_t* first = data_ + at_;
        at_ += taken;
        return first;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
