#pragma once
// Collects one link packet from a byte stream, piece by piece. The reader
// asks how many bytes the current stage still needs and reads no more than
// that, so the bytes that follow a packet stay queued for the next one.
// A packet that stays incomplete too long is given up, so that the stream
// finds its way back to a header.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "LinkWire.h"

namespace plinth {

class PacketCollector {
public:
    using Clock = std::chrono::steady_clock;

    enum class Step {
        Incomplete,  // more bytes are needed
        Complete,    // header and payload are in the buffer
        TooLong,     // the header announces more than the largest payload
    };

    explicit PacketCollector(int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs);

    // Bytes the current stage still needs (the rest of the header, or the
    // rest of the payload once the header is in).
    std::size_t wanted() const;
    std::uint8_t* writePosition() { return buffer_ + count_; }

    // Records n bytes just written at writePosition().
    Step added(std::size_t n, Clock::time_point now);

    // True when a started packet has waited longer than the time-out.
    bool expired(Clock::time_point now) const;
    // True when the packet is to be given up: it has expired and the bytes
    // it still needs are not already waiting (waiting: bytes queued at the
    // link). Bytes that came in time while the loop was busy elsewhere (a
    // long motor move) still complete their packet.
    bool givenUp(Clock::time_point now, std::size_t waiting) const;

    // Forgets the packet; the buffer reads as zeros again.
    void reset();

    const std::uint8_t* buffer() const { return buffer_; }
    std::size_t count() const { return count_; }
    bool headerPending() const { return count_ >= linkwire::kHeaderSize; }
    int incompleteTimeoutMs() const { return timeoutMs_; }

private:
    std::uint8_t buffer_[linkwire::kMaxPacket] = {};
    std::size_t count_ = 0;
    Clock::time_point started_{};
    int timeoutMs_;
};

}  // namespace plinth
