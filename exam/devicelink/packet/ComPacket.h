#pragma once
// One link packet: the 32-byte header exactly as it goes on the wire, and
// the payload. The exam program and the PC tool compile this same source;
// COMPACKET_PC_TOOL selects the PC tool's form (a Qt object whose packet
// number is chosen by its link, with a receive side that assembles packets
// from the pieces the USB pipe delivers).
#include "CommandTable.h"

#include <LinkWire.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>

#ifdef COMPACKET_PC_TOOL
#include <QObject>
#endif

class ComPacket
#ifdef COMPACKET_PC_TOOL
    : public QObject
#endif
{
#ifdef COMPACKET_PC_TOOL
    Q_OBJECT
#endif

public:
    // An empty packet: header all zero, no payload.
    ComPacket();
#ifdef COMPACKET_PC_TOOL
    // A packet to send: the command word of `command`, a copy of `length`
    // bytes at `data` as payload, and the given packet number.
    ComPacket(int command, const char* data, quint32 length, quint16 number);
#else
    // A packet to send: the command word of `command`, a copy of `length`
    // bytes at `data` as payload and the next number of the program-wide
    // packet counter (taken atomically; wraps after 65535).
    ComPacket(int command, const char* data, quint32 length);
#endif
    // A received header: the 32 bytes at `header`, no payload.
    explicit ComPacket(const char* header);

    // True when the header begins with the lead-in.
    bool isValid() const;
    // Payload length + 32.
    quint32 getPacketSize() const;
    // Header and payload as one buffer, built on the first call and owned
    // by the packet: do not keep it beyond the packet's life.
    const char* getPacket() const;
    // The number of the header's command word; 0 (PING) for a word that is
    // not in the table.
    int getCommand() const;
    QString getCommandDescription() const;

    quint16 getNumber() const;
    quint32 getDataLength() const;
    // The payload, or nullptr when there is none.
    const char* getData() const;
    const char* getHeader() const { return reinterpret_cast<const char*>(header_.data()); }

#ifdef COMPACKET_PC_TOOL
    // Receive side: take the first piece of a packet (n counts the header).
    void setData(const char* buffer, int n);
    // Append a further piece; false when nothing was stored.
    bool appendData(const char* buffer, int n);
    // The header begins with the lead-in and every payload byte is present.
    bool isComplete() const;
    int getReceivedLength() const { return received_; }
#endif

private:
    void writeHeader(int command, quint32 length, quint16 number);
    void storePayload(const char* data, quint32 length);
    std::uint32_t payloadLength() const { return linkwire::payloadLength(header_.data()); }

    std::array<std::uint8_t, linkwire::kHeaderSize> header_{};
    QByteArray payload_;              // empty when the packet has none
    mutable QByteArray serialised_;   // built on the first getPacket()
#ifdef COMPACKET_PC_TOOL
    int received_ = 0;
#endif
};
