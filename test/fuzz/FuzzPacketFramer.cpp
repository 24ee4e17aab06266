// The shared packet framer, fed the input in reads of the sizes and at the
// times the input itself chooses, drained the way the receivers drain it.
// Every verdict is checked against a copy of the stream kept here.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include "FuzzCheck.h"
#include "linkwire/PacketFramer.h"

using linkwire::PacketFramer;

namespace {

constexpr std::chrono::milliseconds kTimeouts[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(1),
                                                   std::chrono::milliseconds(50),
                                                   std::chrono::milliseconds(linkwire::kIncompleteTimeoutMs)};

// A read of 0 to 239 bytes, or of a few hundred up to 4 kB, so that reads of
// many packets at once come up as often as reads of single bytes.
std::size_t readSize(std::uint8_t selector) {
    // Selectors up to 0xEF are the size itself; above that it grows in steps of 256, so 0xF0 gives
    // 256 and 0xFF gives 4096.
    if (selector < 0xF0) return selector;
    return static_cast<std::size_t>(selector - 0xEF) * 256;
}

// No lead-in, not even one cut off by the end, starts within the bytes
// [1, count) of the stream.
bool noLeadInBefore(const std::vector<std::uint8_t>& stream, std::size_t count) {
    // Starts at 1 because byte 0 is the refused front, which must go in any case. The caller has
    // checked count against the bytes held, so each position has at least one byte to compare.
    for (std::size_t at = 1; at < count; ++at) {
        const std::size_t compared = std::min(linkwire::kLeadInSize, stream.size() - at);
        if (std::memcmp(stream.data() + at, linkwire::kLeadIn, compared) == 0) return false;
    }
    return true;
}

// Pairs the framer with a plain copy of the bytes it should hold. Removals are made on both sides,
// so a byte lost, repeated or altered shows at the next comparison in drain.
struct Receiver {
    PacketFramer framer;
    std::vector<std::uint8_t> stream;  // what the framer must hold
    bool clearOnTooLong;

    void dropFront(std::size_t count, PacketFramer::Clock::time_point now) {
        framer.drop(count, now);
        stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count));
    }

    // Takes verdicts until the framer waits for more or everything is cleared. The other verdicts
    // must each remove at least one byte, so the loop ends.
    void drain(PacketFramer::Clock::time_point now) {
        for (;;) {
            FUZZ_CHECK(framer.size() == stream.size(), "framer holds %zu bytes, stream %zu", framer.size(),
                       stream.size());
            FUZZ_CHECK(framer.empty() || std::memcmp(framer.data(), stream.data(), stream.size()) == 0,
                       "framer bytes differ from the stream");
            // Checks below still read the front after next(): it judges the bytes and leaves their
            // removal to this loop.
            const std::size_t held = framer.size();
            const PacketFramer::Frame frame = framer.next(now);
            switch (frame.outcome) {
            case PacketFramer::Outcome::Packet: {
                FUZZ_CHECK(held >= linkwire::kHeaderSize, "packet of %zu held bytes", held);
                FUZZ_CHECK(linkwire::hasLeadIn(framer.data()), "packet without the lead-in");
                const std::uint32_t length = linkwire::payloadLength(framer.data());
                FUZZ_CHECK(length <= linkwire::kMaxPayload, "packet with payload %u", length);
                FUZZ_CHECK(frame.size == linkwire::kHeaderSize + length, "packet size %zu for payload %u", frame.size,
                           length);
                FUZZ_CHECK(frame.size <= held, "packet of %zu bytes, %zu held", frame.size, held);
                FUZZ_CHECK(framer.wanted() == 0, "complete packet still wants %zu", framer.wanted());
                dropFront(frame.size, now);
                continue;
            }
            case PacketFramer::Outcome::BadLeadIn:
                FUZZ_CHECK(held >= linkwire::kHeaderSize, "lead-in judged on %zu bytes", held);
                FUZZ_CHECK(!linkwire::hasLeadIn(framer.data()), "header with the lead-in refused");
                // At least one byte must go, or the same front would be refused again without end.
                FUZZ_CHECK(frame.size >= 1 && frame.size <= held, "drop of %zu of %zu", frame.size, held);
                FUZZ_CHECK(noLeadInBefore(stream, frame.size), "drop of %zu passes a lead-in", frame.size);
                // The drop must end where a lead-in begins, or take everything. With 40 bytes held
                // and a drop of 38, at most the last 2 are compared, since the rest of a lead-in
                // may come with the next read.
                FUZZ_CHECK(frame.size == held || std::memcmp(stream.data() + frame.size, linkwire::kLeadIn,
                                                             std::min(linkwire::kLeadInSize, held - frame.size)) == 0,
                           "drop of %zu stops short of a lead-in", frame.size);
                dropFront(frame.size, now);
                continue;
            case PacketFramer::Outcome::TooLong:
                FUZZ_CHECK(held >= linkwire::kHeaderSize && linkwire::hasLeadIn(framer.data()),
                           "length judged without a header");
                FUZZ_CHECK(linkwire::payloadLength(framer.data()) > linkwire::kMaxPayload, "payload %u refused",
                           linkwire::payloadLength(framer.data()));
                FUZZ_CHECK(frame.size == linkwire::kHeaderSize, "too long with size %zu", frame.size);
                // Two ways to recover: throw away all that is held, or drop just the header and
                // let the bytes after it be judged as a new front.
                if (clearOnTooLong) {
                    framer.clear();
                    stream.clear();
                    return;
                }
                dropFront(frame.size, now);
                continue;
            case PacketFramer::Outcome::Expired:
                FUZZ_CHECK(held > 0 && framer.expired(now), "expired with %zu bytes", held);
                FUZZ_CHECK(frame.size == held, "expired size %zu of %zu", frame.size, held);
                FUZZ_CHECK(framer.wanted() > 0, "a judged front expired");
                framer.clear();
                stream.clear();
                return;
            case PacketFramer::Outcome::NeedMore: {
                const std::size_t wanted = framer.wanted();
                FUZZ_CHECK(frame.size == wanted && wanted > 0, "need more: size %zu, wanted %zu", frame.size, wanted);
                if (held >= linkwire::kHeaderSize) {
                    const std::uint32_t length = linkwire::payloadLength(framer.data());
                    FUZZ_CHECK(linkwire::hasLeadIn(framer.data()) && length <= linkwire::kMaxPayload,
                               "waiting on a header that is refused");
                    // With a 32-byte header, 50 bytes held and a payload of 100, this is 32 + 100
                    // - 50 = 82 wanted.
                    FUZZ_CHECK(held + wanted == linkwire::kHeaderSize + length, "wanted %zu of %u", wanted, length);
                } else {
                    FUZZ_CHECK(held + wanted == linkwire::kHeaderSize, "wanted %zu of a header", wanted);
                }
                const auto expiry = framer.expiresAt();
                // An empty framer has no deadline, shown as the latest possible time. Otherwise
                // the deadline must lie ahead, since one already reached calls for Expired
                // instead.
                FUZZ_CHECK(held == 0 ? expiry == PacketFramer::Clock::time_point::max() : expiry > now,
                           "waiting front past its expiry");
                return;
            }
            }
            FUZZ_CHECK(false, "unknown outcome %d", static_cast<int>(frame.outcome));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    const std::uint8_t setup = input.byte();
    // Bits 0 and 1 pick the time-out, bit 2 the recovery: a setup of 6 gives 50 ms and clears on a
    // packet that is too long.
    Receiver receiver{PacketFramer(kTimeouts[setup & 3]), {}, (setup & 4) != 0};
    auto now = PacketFramer::Clock::now();
    while (!input.atEnd()) {
        const std::size_t wanted = readSize(input.byte());
        // The clock is simulated, moving 0 to 2550 ms without waiting; a byte of 5 means 50 ms. A
        // read of 0 bytes is still drained at the new time, so a held front can expire with no new
        // data.
        now += std::chrono::milliseconds(input.byte() * 10);
        std::size_t taken = 0;
        const std::uint8_t* bytes = input.take(wanted, taken);
        receiver.framer.feed(bytes, taken, now);
        receiver.stream.insert(receiver.stream.end(), bytes, bytes + taken);
        receiver.drain(now);
    }
    return 0;
}
