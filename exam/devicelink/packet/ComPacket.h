#pragma once
// One link packet: the 32-byte header exactly as it goes on the wire, and
// the payload. The exam program and the PC tool compile this same source;
// COMPACKET_PC_TOOL selects the PC tool's form (a Qt object whose packet
// number is chosen by its link, with a receive side that assembles packets
// from the pieces the USB pipe delivers).
#include "devicelink/packet/CommandTable.h"

#include "linkwire/LinkWire.h"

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
    // A packet to send is refused when `length` exceeds
    // linkwire::kMaxPayload, or is not 0 while `data` is null: no receiver
    // would take it, and the length must describe the bytes that follow.
    // A refused packet stays empty and has no wire form (see hasWireForm).
#ifdef COMPACKET_PC_TOOL
    // A packet to send: the command word of `command`, a copy of `length`
    // bytes at `data` as payload, and the given packet number.
    ComPacket(int command, const char* data, quint32 length, quint16 number);
#else
    // A packet to send: the command word of `command`, a copy of `length`
    // bytes at `data` as payload and the next number of the program-wide
    // packet counter (taken atomically; wraps after 65535). A refused
    // packet takes no number.
    ComPacket(int command, const char* data, quint32 length);
#endif
    // A received header: the 32 bytes at `header`, no payload.
    explicit ComPacket(const char* header);

    // True when the header begins with the lead-in.
    bool isValid() const;
    // True when the packet can be serialised: it was not refused, its
    // payload length is within linkwire::kMaxPayload and every payload byte
    // it announces is held. A received header announcing a payload has no
    // wire form of its own (in the PC tool's build, a packet without the
    // lead-in serialises as far as it was received).
    bool hasWireForm() const;
    // The number of bytes getPacket() gives: payload length + 32, or 0 for
    // a packet without a wire form. Never wraps.
    quint32 getPacketSize() const;
    // Header and payload as one buffer, built on the first call and owned
    // by the packet: do not keep it beyond the packet's life. Null for a
    // packet without a wire form.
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
    static bool acceptsPayload(const char* data, quint32 length);
    void writeHeader(int command, quint32 length, quint16 number);
    void storePayload(const char* data, quint32 length);
    // The payload bytes the wire form carries after the header.
    qsizetype wirePayloadSize() const;
    std::uint32_t payloadLength() const { return linkwire::payloadLength(header_.data()); }

    std::array<std::uint8_t, linkwire::kHeaderSize> header_{};
    QByteArray payload_;             // empty when the packet has none
    mutable QByteArray serialised_;  // built on the first getPacket()
    bool refused_ = false;           // the build was refused
#ifdef COMPACKET_PC_TOOL
    int received_ = 0;
#endif
};
