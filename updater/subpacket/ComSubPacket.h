#pragma once
// The data-transfer sub-packet: a second packet with the link packet's
// header layout, carried as the payload of a DATA_TRANSFER packet. Its
// command field holds a subcommand word (SubCommandWords.h) and its number
// comes from a sub-packet counter of its own, separate from the link
// packet numbers. The controller relays it unchanged.
#include "linkwire/LinkWire.h"
#include "linkwire/SubCommandWords.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstdint>

namespace pcupdater {

namespace SubCommand = linkwire::subcommand;

// Numbers of the sub-packets built from a subcommand: starts at 0, every
// build takes the current value and increments it (65535 is followed by 0).
// The link owns one; nothing on either side checks the numbers.
class SubPacketCounter {
public:
    quint16 take() { return next_.fetch_add(1, std::memory_order_relaxed); }
    quint16 peek() const { return next_.load(std::memory_order_relaxed); }
    void setNext(quint16 next) { next_.store(next, std::memory_order_relaxed); }

private:
    std::atomic<quint16> next_{0};
};

class ComSubPacket : public QObject {
    Q_OBJECT

public:
    // An empty sub-packet to parse into: no payload.
    ComSubPacket();
    // A sub-packet to send: the word of `subcommand` (16 NUL bytes for a
    // number without one), reserved 0, the next number of `counter`, and a
    // copy of `length` bytes at `data` (no payload when length is 0).
    ComSubPacket(SubPacketCounter& counter, int subcommand, const char* data, int length);
    ~ComSubPacket() override;

    // Takes a received sub-packet of n bytes. Refused (false; header kept,
    // no payload) when n is shorter than a header, or when the header
    // announces more payload than the n - 32 bytes behind it: the length
    // comes from the peer and nothing is allocated for it. Bytes beyond the
    // announced length are not stored.
    bool setData(const char* buffer, int n);

    // The number of the subcommand word; 0 (GET_DB) for an unknown word.
    int getCommand() const;
    // Header and payload, built on the first call and owned by the
    // sub-packet; later calls return the same bytes, whatever changed since.
    const char* getPacket() const;
    int getPacketSize() const;
    quint32 getDataLength() const;
    // The payload, or nullptr when there is none.
    const char* getData() const;
    int getReceivedLength() const { return received_; }
    quint16 getNumber() const;
    quint32 getReserved() const;
    // Before the first getPacket() only; later changes do not reach the
    // serialised bytes.
    void setReserved(quint32 reserved);
    const char* getHeader() const { return reinterpret_cast<const char*>(header_.data()); }

private:
    std::array<std::uint8_t, linkwire::kHeaderSize> header_{};
    QByteArray payload_;             // empty when there is none
    mutable QByteArray serialised_;  // built on the first getPacket()
    int received_ = 0;
};

}  // namespace pcupdater
