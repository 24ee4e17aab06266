#pragma once
// Splits a byte stream into link packets. Every receiver of the system
// (the controller's TCP and USB links, the exam program's link and its
// pass-through server, the PC tool's reader) feeds what it reads in here and
// keeps only its own policy: what to answer and what to drop for each
// outcome. Plain C++, so that the controller uses it without Qt.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "linkwire/LinkWire.h"

namespace linkwire {

class PacketFramer {
public:
    using Clock = std::chrono::steady_clock;

    enum class Outcome {
        Packet,     // a whole packet with the lead-in is at the front; size: its bytes
        NeedMore,   // the front packet is not complete yet; size: the bytes it still lacks
        BadLeadIn,  // the front 32 bytes are a header without the lead-in; size: the bytes
                    // up to the next place a lead-in could start (at least 1)
        TooLong,    // the front header has the lead-in and announces more than
                    // kMaxPayload; size: the header
        Expired,    // the front packet has stayed incomplete for the time-out; size: bytes held
    };

    struct Frame {
        Outcome outcome;
        std::size_t size;
    };

    explicit PacketFramer(
        std::chrono::milliseconds incompleteTimeout = std::chrono::milliseconds(kIncompleteTimeoutMs));

    void setIncompleteTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds incompleteTimeout() const { return timeout_; }

    // Appends bytes that arrived at `now`.
    void feed(const void* bytes, std::size_t count, Clock::time_point now);

    // What the front of the held bytes is. A complete packet is reported as
    // Packet even after the time-out: bytes that came in time are not lost
    // because their reader was busy elsewhere. The lead-in is judged before
    // the length: the length of a header without it means nothing.
    Frame next(Clock::time_point now) const;

    // Bytes the front packet still needs before it can be judged: the rest of
    // its header, then the rest of its payload. 0 when next() has a verdict
    // other than NeedMore or Expired.
    std::size_t wanted() const;

    // True when bytes are held and the oldest of them arrived (or were left
    // behind by a drop) the time-out ago or earlier, whatever their verdict.
    bool expired(Clock::time_point now) const { return !bytes_.empty() && now - since_ >= timeout_; }

    // When the front packet expires; Clock::time_point::max() when nothing
    // incomplete is held.
    Clock::time_point expiresAt() const;

    // Removes count bytes from the front (after a verdict). Bytes that stay
    // start a new packet, whose time-out runs from `now`.
    void drop(std::size_t count, Clock::time_point now);
    void clear();

    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

private:
    std::vector<std::uint8_t> bytes_;
    Clock::time_point since_{};
    std::chrono::milliseconds timeout_;
};

// Distance from the start of `bytes` to the next position after the first
// where a lead-in begins, or where a lead-in cut off by the end could begin;
// `count` when there is none.
std::size_t distanceToNextLeadIn(const std::uint8_t* bytes, std::size_t count);

}  // namespace linkwire
