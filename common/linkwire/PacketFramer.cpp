/*
 * Keeps the unread stream in one buffer whose front is taken as a packet start. A reader feeds it,
 * asks next() for a verdict, then drops the size named there; next() itself removes nothing. One
 * time stamp ages the whole buffer.
 */
#include "linkwire/PacketFramer.h"

#include <algorithm>
#include <cstring>

namespace linkwire {

std::size_t distanceToNextLeadIn(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t at = 1; at < count; ++at) {
        // Near the end only the bytes present are compared, so a lead-in split between reads
        // survives: 1A 2B ending 40 held bytes gives 38.
        const std::size_t compared = std::min(kLeadInSize, count - at);
        if (std::memcmp(bytes + at, kLeadIn, compared) == 0) return at;
    }
    return count;
}

PacketFramer::PacketFramer(std::chrono::milliseconds incompleteTimeout) : timeout_(incompleteTimeout) {}

void PacketFramer::feed(const void* bytes, std::size_t count, Clock::time_point now) {
    if (count == 0) return;
    // Later bytes leave the time alone, so a slow trickle still expires.
    if (bytes_.empty()) since_ = now;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), first, first + count);
}

PacketFramer::Frame PacketFramer::next(Clock::time_point now) const {
    const std::size_t held = bytes_.size();
    if (held >= kHeaderSize) {
        const std::uint8_t* header = bytes_.data();
        if (!hasLeadIn(header)) return {Outcome::BadLeadIn, distanceToNextLeadIn(header, held)};
        const std::uint32_t length = payloadLength(header);
        if (length > kMaxPayload) return {Outcome::TooLong, kHeaderSize};
        if (held >= kHeaderSize + length) return {Outcome::Packet, kHeaderSize + length};
    }
    if (expired(now)) return {Outcome::Expired, held};
    return {Outcome::NeedMore, wanted()};
}

std::size_t PacketFramer::wanted() const {
    const std::size_t held = bytes_.size();
    if (held < kHeaderSize) return kHeaderSize - held;
    const std::uint32_t length = payloadLength(bytes_.data());
    // A header that next() refuses needs no more bytes, so expiresAt() sets no deadline for it.
    if (length > kMaxPayload || !hasLeadIn(bytes_.data())) return 0;
    const std::size_t total = kHeaderSize + length;
    return total > held ? total - held : 0;
}

PacketFramer::Clock::time_point PacketFramer::expiresAt() const {
    if (bytes_.empty() || wanted() == 0) return Clock::time_point::max();
    return since_ + timeout_;
}

void PacketFramer::drop(std::size_t count, Clock::time_point now) {
    count = std::min(count, bytes_.size());
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
    // Without the restart, a following packet would inherit the dropped one's age and could expire
    // early.
    since_ = now;
}

void PacketFramer::clear() { bytes_.clear(); }

}  // namespace linkwire
