/*
 * Builds, parses and serialises one sub-packet, held as a fixed header plus a separate payload. A
 * packet to send is filled by the constructor and a received one by setData(); the getters then
 * decode fields straight from the header bytes. getPacket() joins both parts once and keeps the
 * result until setData() clears it.
 */
#include "pcupdater/subpacket/ComSubPacket.h"

#include <algorithm>
#include <cstring>

namespace pcupdater {

ComSubPacket::ComSubPacket() = default;

ComSubPacket::ComSubPacket(SubPacketCounter& counter, int subcommand, const char* data, int length) {
    linkwire::writeU16(header_.data() + linkwire::kOffsetNumber, counter.take());
    linkwire::setLeadIn(header_.data());
    if (const char* word = SubCommand::word(subcommand)) {
        std::memcpy(header_.data() + linkwire::kOffsetCommand, word,
                    std::min(std::strlen(word), linkwire::kCommandSize - 1));
    }
    // A negative length counts as 0. With a positive length and null data the payload is that many
    // zero bytes, so the announced length still matches it.
    const int stored = std::max(length, 0);
    linkwire::writeU32(header_.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(stored));
    received_ = stored;
    if (stored > 0) payload_ = data != nullptr ? QByteArray(data, stored) : QByteArray(stored, '\0');
}

ComSubPacket::~ComSubPacket() = default;

bool ComSubPacket::setData(const char* buffer, int n) {
    // Everything from an earlier packet goes first, so a refused buffer leaves no old payload or
    // serialised bytes behind.
    header_.fill(0);
    payload_.clear();
    serialised_.clear();
    received_ = 0;
    if (buffer == nullptr || n < static_cast<int>(linkwire::kHeaderSize)) return false;
    std::memcpy(header_.data(), buffer, linkwire::kHeaderSize);
    // Compared in 64 bits, so a huge announced length cannot turn negative. With n = 40 there are
    // 8 bytes present: a length of 8 passes, 9 is refused.
    const std::int64_t present = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(linkwire::kHeaderSize);
    const std::uint32_t length = linkwire::payloadLength(header_.data());
    if (static_cast<std::int64_t>(length) > present) return false;
    if (length > 0) {
        payload_ = QByteArray(buffer + linkwire::kHeaderSize, static_cast<qsizetype>(length));
        received_ = static_cast<int>(length);
    }
    return true;
}

int ComSubPacket::getCommand() const {
    const int found = SubCommand::find(reinterpret_cast<const char*>(header_.data() + linkwire::kOffsetCommand),
                                       linkwire::kCommandSize);
    return found < 0 ? SubCommand::GET_DB : found;
}

const char* ComSubPacket::getPacket() const {
    // Null means not built yet; the pointer returned stays valid until setData() or destruction.
    if (serialised_.isNull()) {
        QByteArray bytes(getHeader(), linkwire::kHeaderSize);
        bytes.append(payload_);
        serialised_ = bytes;
    }
    return serialised_.constData();
}

int ComSubPacket::getPacketSize() const { return static_cast<int>(linkwire::kHeaderSize + payload_.size()); }

quint32 ComSubPacket::getDataLength() const { return linkwire::payloadLength(header_.data()); }

const char* ComSubPacket::getData() const { return payload_.isEmpty() ? nullptr : payload_.constData(); }

quint16 ComSubPacket::getNumber() const { return linkwire::readU16(header_.data() + linkwire::kOffsetNumber); }

quint32 ComSubPacket::getReserved() const { return linkwire::readU32(header_.data() + linkwire::kOffsetReserved); }

void ComSubPacket::setReserved(quint32 reserved) {
    linkwire::writeU32(header_.data() + linkwire::kOffsetReserved, reserved);
}

}  // namespace pcupdater
