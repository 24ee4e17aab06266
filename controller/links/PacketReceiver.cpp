#include "plinth/links/PacketReceiver.h"

#include <algorithm>
#include <cstring>

#include "plinth/links/RefusedPacket.h"
#include "plinth/log/Log.h"

namespace plinth {

using linkwire::PacketFramer;

PacketReceiver::PacketReceiver(int incompleteTimeoutMs) : framer_(std::chrono::milliseconds(incompleteTimeoutMs)) {}

std::size_t PacketReceiver::wanted() const {
    if (framer_.size() < linkwire::kHeaderSize) return framer_.wanted();
    // Whatever its lead-in, a header frames the packet by its length.
    const std::uint32_t length = linkwire::payloadLength(framer_.data());
    if (length > linkwire::kMaxPayload) return 0;
    const std::size_t total = linkwire::kHeaderSize + length;
    return total > framer_.size() ? total - framer_.size() : 0;
}

int PacketReceiver::refuse(LinkStream& stream, std::size_t count, bool discardRest) {
    std::uint8_t packet[kPacketBufferSize] = {};
    std::memcpy(packet, framer_.data(), std::min(count, sizeof(packet)));
    writeDumpFile(kInvalidMessageDump, packet, count);
    LinkMessage record;
    refusedRequestRecord(packet, record);
    if (discardRest) {
        // The stream has lost its framing: nothing held or queued behind
        // this header can be trusted to start a packet. Dropped before the
        // answer goes out, so that a peer that sends on as soon as it reads
        // the answer does not lose its next packet.
        framer_.clear();
        stream.discardWaiting();
    } else {
        framer_.drop(count, Clock::now());
    }
    stream.answerRefused(record);
    return -2;
}

int PacketReceiver::receive(LinkStream& stream, LinkMessage& message) {
    const auto now = Clock::now();
    // A packet that came in time while the loop was busy elsewhere (a long
    // motor move) is completed from what is queued, not given up.
    if (framer_.expired(now) && wanted() > 0 && stream.waiting() < wanted()) {
        logLine(LogLevel::Warning, "[PLINTH] Dropped an incomplete %s message after %d ms (%u bytes)\r\n",
                stream.name(), incompleteTimeoutMs(), static_cast<unsigned>(framer_.size()));
        framer_.clear();
    }
    for (;;) {
        const std::size_t want = wanted();
        if (want > 0) {
            std::uint8_t piece[kPacketBufferSize];
            const long n = stream.read(piece, std::min(want, sizeof(piece)));
            if (n <= 0) return n == 0 ? 0 : -1;
            framer_.feed(piece, static_cast<std::size_t>(n), now);
            if (wanted() > 0) {
                if (static_cast<std::size_t>(n) < want) return -1;  // the rest has not arrived yet
                continue;                                           // header in: go on with the payload
            }
        }
        // Every header is framed by its length, so an over-long one is
        // refused whatever its lead-in.
        if (linkwire::payloadLength(framer_.data()) > linkwire::kMaxPayload) {
            logLine(LogLevel::Warning, "[PLINTH] Received a %s message with too long payload: %u bytes\r\n",
                    stream.name(), static_cast<unsigned>(linkwire::payloadLength(framer_.data())));
            return refuse(stream, framer_.size(), true);
        }
        const std::size_t count = linkwire::kHeaderSize + linkwire::payloadLength(framer_.data());
        if (!stream.check(framer_.data())) return refuse(stream, count, false);
        std::uint8_t packet[kPacketBufferSize] = {};
        std::memcpy(packet, framer_.data(), count);
        fillLinkMessage(message, packet);
        framer_.drop(count, now);
        return static_cast<int>(count);
    }
}

}  // namespace plinth
