#pragma once
// The bytes of one pass-through connection, split into packets as they
// become complete. Only headers are handed on; payloads are skipped.
#include "devicelink/packet/ComPacket.h"

#include "linkwire/PacketFramer.h"

#include <QByteArray>

#include <vector>

class PassThroughBuffer {
public:
    explicit PassThroughBuffer(int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs);

    void setIncompleteTimeout(int ms);

    // Appends the bytes of one read and returns the packets completed by
    // it, in order. A header without the lead-in is returned as it is (not
    // valid) and the bytes up to the next lead-in are dropped; a header announcing more than
    // the largest payload drops everything buffered and is returned as an
    // empty, not valid packet. Bytes of a packet that has stayed
    // incomplete for the time-out are dropped before the new ones are
    // added, so that the stream finds its way back to a header.
    std::vector<ComPacket> append(const QByteArray& bytes);

    // Fewer than a header's worth of bytes are waiting.
    bool lacksHeader() const { return framer_.size() < linkwire::kHeaderSize; }
    qsizetype pendingBytes() const { return static_cast<qsizetype>(framer_.size()); }
    void clear();

private:
    linkwire::PacketFramer framer_;
};
