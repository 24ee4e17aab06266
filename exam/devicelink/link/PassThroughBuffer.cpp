#include "PassThroughBuffer.h"

PassThroughBuffer::PassThroughBuffer(int incompleteTimeoutMs) : incompleteTimeoutMs_(incompleteTimeoutMs) {}

void PassThroughBuffer::clear() {
    pending_.clear();
    incompleteSince_.invalidate();
}

std::vector<ComPacket> PassThroughBuffer::append(const QByteArray& bytes) {
    if (!pending_.isEmpty() && incompleteSince_.isValid() && incompleteSince_.hasExpired(incompleteTimeoutMs_)) {
        clear();
    }
    pending_.append(bytes);

    std::vector<ComPacket> packets;
    std::size_t offset = 0;
    const std::size_t size = static_cast<std::size_t>(pending_.size());
    while (size - offset >= linkwire::kHeaderSize) {
        const char* header = pending_.constData() + offset;
        const auto* raw = reinterpret_cast<const std::uint8_t*>(header);
        if (!linkwire::hasLeadIn(raw)) {
            packets.emplace_back(header);
            offset += linkwire::kHeaderSize;
            continue;
        }
        const std::uint32_t length = linkwire::payloadLength(raw);
        if (length > linkwire::kMaxPayload) {
            packets.emplace_back();
            offset = size;
            break;
        }
        const std::size_t packetSize = linkwire::kHeaderSize + length;
        if (size - offset < packetSize) break;
        packets.emplace_back(header);
        offset += packetSize;
    }
    pending_.remove(0, static_cast<qsizetype>(offset));
    if (pending_.isEmpty()) {
        incompleteSince_.invalidate();
    } else if (offset != 0 || !incompleteSince_.isValid()) {
        incompleteSince_.start();
    }
    return packets;
}
