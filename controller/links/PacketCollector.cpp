/*
 * Tracks how much of one packet has been read: the caller puts at most wanted() bytes at
 * writePosition(), reports them through added(), and calls reset() before the next packet.
 */
#include "links/PacketCollector.h"

#include <cstring>

namespace plinth {

PacketCollector::PacketCollector(int incompleteTimeoutMs) : timeoutMs_(incompleteTimeoutMs) {}

std::size_t PacketCollector::wanted() const {
    if (count_ < linkwire::kHeaderSize) return linkwire::kHeaderSize - count_;
    const std::size_t total = linkwire::kHeaderSize + linkwire::payloadLength(buffer_);
    return total > count_ ? total - count_ : 0;
}

PacketCollector::Step PacketCollector::added(std::size_t n, Clock::time_point now) {
    if (n == 0) return count_ >= linkwire::kHeaderSize && wanted() == 0 ? Step::Complete : Step::Incomplete;
    // The time-out runs from the packet's first bytes; later pieces do not extend it.
    if (count_ == 0) started_ = now;
    const bool hadHeader = count_ >= linkwire::kHeaderSize;
    count_ += n;
    if (count_ < linkwire::kHeaderSize) return Step::Incomplete;
    // Reported only by the call that completes the header. wanted() still counts the announced
    // length afterwards, so reset() must come before further reading.
    if (!hadHeader && linkwire::payloadLength(buffer_) > linkwire::kMaxPayload) return Step::TooLong;
    return wanted() == 0 ? Step::Complete : Step::Incomplete;
}

bool PacketCollector::expired(Clock::time_point now) const {
    return count_ > 0 && now - started_ >= std::chrono::milliseconds(timeoutMs_);
}

bool PacketCollector::givenUp(Clock::time_point now, std::size_t waiting) const {
    return expired(now) && waiting < wanted();
}

void PacketCollector::reset() {
    std::memset(buffer_, 0, sizeof(buffer_));
    count_ = 0;
}

}  // namespace plinth
