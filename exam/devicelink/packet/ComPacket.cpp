/*
 * Builds, takes apart and serialises packets: a fixed-size header followed by the payload it
 * announces. A packet to be sent is written from a command number and data, or refused as a whole;
 * a received one starts from its raw header bytes. wirePayloadSize() decides whether a packet can
 * go out, and the size and the bytes handed to a sender both rest on it, so they agree. The PC
 * tool's build also collects a payload arriving in pieces, through setData() and then
 * appendData().
 */
#include "devicelink/packet/ComPacket.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

#ifndef COMPACKET_PC_TOOL
// Packets are built in the GUI thread and in the link thread alike.
std::atomic<quint16> packetCounter{0};
#endif

}  // namespace

ComPacket::ComPacket() = default;

bool ComPacket::acceptsPayload(const char* data, quint32 length) {
    return length <= linkwire::kMaxPayload && (length == 0 || data != nullptr);
}

#ifdef COMPACKET_PC_TOOL
ComPacket::ComPacket(int command, const char* data, quint32 length, quint16 number) {
    if (!acceptsPayload(data, length)) {
        refused_ = true;
        return;
    }
    writeHeader(command, length, number);
    storePayload(data, length);
    received_ = static_cast<int>(length);
}
#else
ComPacket::ComPacket(int command, const char* data, quint32 length) {
    if (!acceptsPayload(data, length)) {
        refused_ = true;
        return;
    }
    // Taken after the check, so a refused packet uses up no number. The counter returns to 0 after
    // 65535; relaxed order is enough because nothing else is published through it.
    writeHeader(command, length, packetCounter.fetch_add(1, std::memory_order_relaxed));
    storePayload(data, length);
}
#endif

// Needs kHeaderSize readable bytes and copies nothing beyond them. A packet with the lead-in that
// announces 4 payload bytes therefore has no wire form, as it holds none.
ComPacket::ComPacket(const char* header) {
    std::memcpy(header_.data(), header, linkwire::kHeaderSize);
#ifdef COMPACKET_PC_TOOL
    received_ = static_cast<int>(std::min<std::uint32_t>(payloadLength(), INT32_MAX));
#endif
}

void ComPacket::writeHeader(int command, quint32 length, quint16 number) {
    header_.fill(0);
    linkwire::setLeadIn(header_.data());
    linkwire::writeU16(header_.data() + linkwire::kOffsetNumber, number);
    // An unknown command leaves the field all zero. A known word is cut to kCommandSize - 1 bytes,
    // so at least one zero ends it.
    if (const char* word = CommandTable::word(command)) {
        std::memcpy(header_.data() + linkwire::kOffsetCommand, word,
                    std::min(std::strlen(word), linkwire::kCommandSize - 1));
    }
    linkwire::writeU32(header_.data() + linkwire::kOffsetLength, length);
}

void ComPacket::storePayload(const char* data, quint32 length) {
    if (length != 0) payload_ = QByteArray(data, static_cast<qsizetype>(length));
}

bool ComPacket::isValid() const { return linkwire::hasLeadIn(header_.data()); }

// The number of payload bytes that go out, or -1 without a wire form. 0 is a valid result: the
// header goes out alone.
qsizetype ComPacket::wirePayloadSize() const {
    if (refused_) return -1;
#ifdef COMPACKET_PC_TOOL
    // The PC tool's receive side keeps a piece without the lead-in as it
    // came; it goes out as far as it was received.
    if (!isValid()) return std::min<qsizetype>(received_, payload_.size());
#endif
    // The length must be one a receiver takes and describe bytes the packet
    // holds, so that no one reads past the payload.
    const std::uint32_t length = payloadLength();
    if (length > linkwire::kMaxPayload || static_cast<std::uint64_t>(payload_.size()) != length) return -1;
    return static_cast<qsizetype>(length);
}

bool ComPacket::hasWireForm() const { return wirePayloadSize() >= 0; }

quint32 ComPacket::getPacketSize() const {
    const qsizetype payload = wirePayloadSize();
    return payload < 0 ? 0 : static_cast<quint32>(linkwire::kHeaderSize + static_cast<std::size_t>(payload));
}

// Serialised on first use and kept; the pointer holds until the packet is changed or destroyed.
// Although const, the call writes serialised_, so two threads must not make it on one packet at
// once.
const char* ComPacket::getPacket() const {
    if (serialised_.isNull()) {
        const qsizetype payload = wirePayloadSize();
        if (payload < 0) return nullptr;
        QByteArray bytes(getHeader(), linkwire::kHeaderSize);
        bytes.append(payload_.constData(), payload);
        serialised_ = bytes;
    }
    return serialised_.constData();
}

int ComPacket::getCommand() const {
    return CommandTable::number(reinterpret_cast<const char*>(header_.data() + linkwire::kOffsetCommand),
                                linkwire::kCommandSize);
}

QString ComPacket::getCommandDescription() const {
#ifdef COMPACKET_PC_TOOL
    return CommandTable::pcDescription(getCommand());
#else
    return CommandTable::examDescription(getCommand());
#endif
}

quint16 ComPacket::getNumber() const { return linkwire::readU16(header_.data() + linkwire::kOffsetNumber); }

quint32 ComPacket::getDataLength() const { return payloadLength(); }

const char* ComPacket::getData() const { return payload_.isEmpty() ? nullptr : payload_.constData(); }

#ifdef COMPACKET_PC_TOOL
void ComPacket::setData(const char* buffer, int n) {
    header_.fill(0);
    payload_.clear();
    serialised_.clear();
    received_ = 0;
    // A piece shorter than a header is no packet: nothing is read past it.
    if (n < static_cast<int>(linkwire::kHeaderSize) || buffer == nullptr) return;
    std::memcpy(header_.data(), buffer, linkwire::kHeaderSize);
    const std::int64_t present = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(linkwire::kHeaderSize);
    const std::uint32_t length = payloadLength();
    // Nothing is allocated for a length no receiver accepts.
    if (length == 0 || length > linkwire::kMaxPayload) return;
    // A piece of exactly the announced size is kept even without the lead-in; with any other size
    // the lead-in is required.
    if (present > 0 && present == static_cast<std::int64_t>(length)) {
        payload_ = QByteArray(buffer + linkwire::kHeaderSize, static_cast<qsizetype>(length));
        received_ = static_cast<int>(length);
    } else if (isValid()) {
        // Full size at once, so that appendData() only fills in. With length 100 and 30 bytes
        // present, received_ becomes 30; bytes beyond the length are ignored.
        payload_ = QByteArray(static_cast<qsizetype>(length), '\0');
        const std::int64_t stored = std::clamp<std::int64_t>(present, 0, length);
        if (stored > 0) std::memcpy(payload_.data(), buffer + linkwire::kHeaderSize, static_cast<std::size_t>(stored));
        received_ = static_cast<int>(stored);
    }
}

// All or nothing: with 6 of 10 bytes received, a piece of 5 is refused whole and one of 4
// completes the payload. The cached serialised form is dropped, as it lacks the new bytes.
bool ComPacket::appendData(const char* buffer, int n) {
    if (payload_.isEmpty() || n < 0) return false;
    if (static_cast<std::int64_t>(received_) + n > static_cast<std::int64_t>(payload_.size())) return false;
    if (n > 0) std::memcpy(payload_.data() + received_, buffer, static_cast<std::size_t>(n));
    received_ += n;
    serialised_.clear();
    return true;
}

bool ComPacket::isComplete() const { return isValid() && static_cast<std::uint32_t>(received_) == payloadLength(); }
#endif
