#include "links/UsbLink.h"

#include <algorithm>

#include "links/RefusedPacket.h"
#include "links/StreamWrite.h"
#include "log/Log.h"

namespace plinth {
namespace {

// Bytes read and dropped at most after a refused header, so that a PC that
// keeps sending cannot hold the loop.
constexpr std::size_t kDiscardLimit = 1 << 20;

void discardQueuedBytes(ComHandle port) {
    std::uint8_t scratch[linkwire::kMaxPacket];
    std::size_t dropped = 0;
    for (int queued = comBytesQueued(port); queued > 0 && dropped < kDiscardLimit; queued = comBytesQueued(port)) {
        const auto n = static_cast<std::uint16_t>(std::min<int>(queued, sizeof(scratch)));
        if (readComPort(port, scratch, n) != 0) break;
        dropped += n;
    }
}

int refuse(UsbLink& link, bool discardRest) {
    const PacketCollector& c = link.collector;
    writeDumpFile(kInvalidMessageDump, c.buffer(), c.count());
    LinkMessage record;
    refusedRequestRecord(c.buffer(), record);
    // Dropped before the answer goes out: a peer that sends on as soon as
    // it reads the answer must not lose its next packet.
    if (discardRest) discardQueuedBytes(link.port);
    usbSendAnswer(link.port, record, "RE_SYNTAX_ERROR", nullptr);
    link.collector.reset();
    return -2;
}

}  // namespace

int usbReceive(UsbLink& link, LinkMessage& message) {
    if (link.port == kNoPort) return -1;
    PacketCollector& c = link.collector;
    const auto now = PacketCollector::Clock::now();
    if (c.givenUp(now, static_cast<std::size_t>(comBytesQueued(link.port)))) {
        logLine("[PLINTH] Dropped an incomplete USB message after %d ms (%u bytes)\r\n", c.incompleteTimeoutMs(),
                static_cast<unsigned>(c.count()));
        c.reset();
    }
    for (;;) {
        const int queued = comBytesQueued(link.port);
        if (queued <= 0) return -1;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(queued), c.wanted());
        if (readComPort(link.port, c.writePosition(), static_cast<std::uint16_t>(n)) != 0) return -1;
        switch (c.added(n, now)) {
        case PacketCollector::Step::TooLong:
            logLine("[PLINTH] Received a USB message with too long payload: %u bytes\r\n",
                    static_cast<unsigned>(linkwire::payloadLength(c.buffer())));
            return refuse(link, true);
        case PacketCollector::Step::Incomplete:
            continue;
        case PacketCollector::Step::Complete:
            break;
        }
        if (!usbCheckMessage(c.buffer())) return refuse(link, false);
        fillLinkMessage(message, c.buffer());
        const int count = static_cast<int>(c.count());
        c.reset();
        return count;
    }
}

int usbWrite(ComHandle port, const std::uint8_t* bytes, std::size_t count) {
    if (port == kNoPort) return -2;
    const long written = writeWhole(port, bytes, count, StreamKind::Serial);
    if (written < 0) return -2;
    return static_cast<std::size_t>(written) < count ? -3 : 0;
}

int usbSendAnswer(ComHandle port, const LinkMessage& request, const char* answerWord, const char* parameter) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildAnswerPacket(request, answerWord, parameter, buffer);
    return usbWrite(port, buffer, n);
}

int usbForward(ComHandle port, const LinkMessage& message) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildForwardPacket(message, buffer);
    return usbWrite(port, buffer, n);
}

}  // namespace plinth
