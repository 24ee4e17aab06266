#pragma once
// The bytes of one pass-through connection, split into packets as they
// become complete. Only headers are handed on; payloads are skipped.
#include "ComPacket.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <vector>

class PassThroughBuffer {
public:
    explicit PassThroughBuffer(int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs);

    void setIncompleteTimeout(int ms) { incompleteTimeoutMs_ = ms; }

    // Appends the bytes of one read and returns the packets completed by
    // it, in order. A header without the lead-in is returned as it is (not
    // valid) and its 32 bytes are dropped; a header announcing more than
    // the largest payload drops everything buffered and is returned as an
    // empty, not valid packet. Bytes of a packet that has stayed
    // incomplete for the time-out are dropped before the new ones are
    // added, so that the stream finds its way back to a header.
    std::vector<ComPacket> append(const QByteArray& bytes);

    // Fewer than a header's worth of bytes are waiting.
    bool lacksHeader() const { return static_cast<std::size_t>(pending_.size()) < linkwire::kHeaderSize; }
    qsizetype pendingBytes() const { return pending_.size(); }
    void clear();

private:
    QByteArray pending_;
    QElapsedTimer incompleteSince_;
    int incompleteTimeoutMs_;
};
