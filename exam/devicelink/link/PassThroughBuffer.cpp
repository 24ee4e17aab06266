/*
 * Feeds each read to the framer and takes headers out until it needs more bytes; an unfinished
 * packet stays there for the next call.
 */
#include "devicelink/link/PassThroughBuffer.h"

using linkwire::PacketFramer;

PassThroughBuffer::PassThroughBuffer(int incompleteTimeoutMs)
    : framer_(std::chrono::milliseconds(incompleteTimeoutMs)) {}

void PassThroughBuffer::setIncompleteTimeout(int ms) { framer_.setIncompleteTimeout(std::chrono::milliseconds(ms)); }

void PassThroughBuffer::clear() { framer_.clear(); }

std::vector<ComPacket> PassThroughBuffer::append(const QByteArray& bytes) {
    const auto now = PacketFramer::Clock::now();
    // Checked before feeding, so that a stale partial packet cannot take the new bytes as its
    // missing rest.
    if (framer_.next(now).outcome == PacketFramer::Outcome::Expired) framer_.clear();
    framer_.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), now);

    std::vector<ComPacket> packets;
    for (;;) {
        const PacketFramer::Frame frame = framer_.next(now);
        const char* front = reinterpret_cast<const char*>(framer_.data());
        switch (frame.outcome) {
        case PacketFramer::Outcome::Packet:
        case PacketFramer::Outcome::BadLeadIn:
            // The header is read before drop removes the bytes front points to.
            packets.emplace_back(front);
            framer_.drop(frame.size, now);
            continue;
        case PacketFramer::Outcome::TooLong:
            packets.emplace_back();
            framer_.clear();
            break;
        case PacketFramer::Outcome::NeedMore:
        case PacketFramer::Outcome::Expired: break;
        }
        // A break in the switch ends up here and stops the loop; only continue looks for another
        // packet.
        break;
    }
    return packets;
}
