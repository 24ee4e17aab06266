#pragma once
// How the controller takes packets from one of its links. The stream is
// framed by the shared framer; this adds the controller's own rules: it
// reads no more than the packet at hand needs (the bytes behind it stay
// queued at the link), a header without the lead-in is taken with the
// payload its length announces before it is refused, and every refusal is
// dumped and answered RE_SYNTAX_ERROR on the same link.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "linkwire/PacketFramer.h"
#include "plinth/message/LinkMessage.h"

namespace plinth {

// One link as the receiver sees it.
class LinkStream {
public:
    virtual ~LinkStream() = default;
    // Bytes queued at the link now.
    virtual std::size_t waiting() = 0;
    // Reads at most count bytes without waiting: the bytes read, 0 when the
    // peer has closed, -1 when nothing came or the link failed.
    virtual long read(std::uint8_t* into, std::size_t count) = 0;
    // Drops what is queued (bounded), after a header that cannot be framed.
    virtual void discardWaiting() = 0;
    // The validity check of a whole packet; logs why it refuses one.
    virtual bool check(const std::uint8_t* header) = 0;
    virtual void answerRefused(const LinkMessage& record) = 0;
    // "NET" or "USB", for the log.
    virtual const char* name() const = 0;
};

class PacketReceiver {
public:
    using Clock = linkwire::PacketFramer::Clock;

    explicit PacketReceiver(int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs);

    // 32 + length for a valid packet (the record filled); 0 the peer closed;
    // -1 nothing complete yet or a link error; -2 a refused packet.
    int receive(LinkStream& stream, LinkMessage& message);

    void reset() { framer_.clear(); }
    std::size_t held() const { return framer_.size(); }
    int incompleteTimeoutMs() const { return static_cast<int>(framer_.incompleteTimeout().count()); }

private:
    std::size_t wanted() const;
    int refuse(LinkStream& stream, std::size_t count, bool discardRest);

    linkwire::PacketFramer framer_;
};

}  // namespace plinth
