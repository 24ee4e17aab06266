// The shared framer: byte streams in, verdicts out.
#include "linkwire/PacketFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linkwire::PacketFramer;
using Outcome = PacketFramer::Outcome;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

namespace {

// Builds a packet whose length field agrees with its payload. Everything starts as the fill byte
// and the header fields are then written over it, so header bytes not set here keep the fill. The
// word must fit the command field, since the copy does not check it.
Bytes packet(const char* word, std::size_t payload, std::uint8_t fill = 0x55) {
    Bytes p(linkwire::kHeaderSize + payload, fill);
    linkwire::setLeadIn(p.data());
    linkwire::writeU16(p.data() + linkwire::kOffsetNumber, 7);
    // Without the zeros the word would be followed by fill bytes instead of a NUL and would no
    // longer read as that command.
    std::fill(p.begin() + linkwire::kOffsetCommand, p.begin() + linkwire::kOffsetReserved, 0);
    std::copy(word, word + std::char_traits<char>::length(word), p.begin() + linkwire::kOffsetCommand);
    linkwire::writeU32(p.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(payload));
    return p;
}

// Changes only the length the header announces, not the bytes present, so a case can announce 1969
// bytes without carrying them.
Bytes withLength(Bytes p, std::uint32_t length) {
    linkwire::writeU32(p.data() + linkwire::kOffsetLength, length);
    return p;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes the bytes from `from` up to but not including `to`; both must lie within the packet.
Bytes slice(const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + from, b.begin() + to); }

// One piece fed at `atMs`, then every verdict taken (and dropped) at that
// time, written as "Packet:40", "NeedMore:12", ...
struct Piece {
    Bytes bytes;
    // Counted from the start of the run, not from the piece before.
    int atMs = 0;
};

const char* outcomeName(Outcome o) {
    switch (o) {
    case Outcome::Packet: return "Packet";
    case Outcome::NeedMore: return "NeedMore";
    case Outcome::BadLeadIn: return "BadLeadIn";
    case Outcome::TooLong: return "TooLong";
    case Outcome::Expired: return "Expired";
    }
    return "?";
}

// The caller's policy used by the table: take packets, skip bad lead-ins,
// drop everything on an over-long header or an expired packet.
std::vector<std::string> run(const std::vector<Piece>& pieces) {
    // The same limit for every case in the table; the times in the cases are chosen around these
    // 2000 ms.
    PacketFramer framer(milliseconds(2000));
    // A made-up clock: the cases step over the time-out without waiting, and a slow machine cannot
    // change a verdict.
    const auto start = PacketFramer::Clock::time_point() + std::chrono::hours(1);
    std::vector<std::string> verdicts;
    for (const Piece& piece : pieces) {
        const auto now = start + milliseconds(piece.atMs);
        // A piece without bytes only lets time pass, which is how the time-out cases ask again
        // later.
        framer.feed(piece.bytes.data(), piece.bytes.size(), now);
        for (;;) {
            const PacketFramer::Frame f = framer.next(now);
            verdicts.push_back(std::string(outcomeName(f.outcome)) + ":" + std::to_string(f.size));
            // The size of NeedMore is the number of bytes still missing, not of bytes held, so it
            // must not reach drop() below.
            if (f.outcome == Outcome::NeedMore) break;
            if (f.outcome == Outcome::TooLong || f.outcome == Outcome::Expired) {
                // The rest of the piece goes too, and no further verdict is taken until the next
                // piece is fed.
                framer.clear();
                break;
            }
            framer.drop(f.size, now);
            // Asking an empty framer again would add a NeedMore to the verdicts of every stream
            // that ends on a packet boundary.
            if (framer.empty()) break;
        }
    }
    return verdicts;
}

struct FramerCase {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<std::string> verdicts;
};

// Lets a failing case print its name rather than its raw bytes.
void PrintTo(const FramerCase& c, std::ostream* os) { *os << c.name; }

class FramerTable : public ::testing::TestWithParam<FramerCase> {};

TEST_P(FramerTable, GivesTheVerdicts) { EXPECT_EQ(run(GetParam().pieces), GetParam().verdicts); }

const Bytes kPing = packet("PING", 0);
const Bytes kShow = packet("DISPLAY_IMAGE", 20);
// Only the first byte is spoilt; the rest of the header, its length included, stays valid.
const Bytes kBadLeadIn = [] {
    Bytes b = packet("PING", 0);
    b[0] = 0x00;
    return b;
}();

// The header is 32 bytes, so kPing is 32 and kShow 52. Fed 10 bytes of kShow, the framer lacks 22
// for the header; with 40 held it lacks 12 of the packet. The largest payload, 1968, makes 2000
// bytes in all. In the last case, dropping kPing at 1500 ms leaves 10 bytes that run out at 3500
// ms: still NeedMore at 3400, Expired at 3600. A packet completed after its time-out is still a
// Packet, because completeness counts before age.
INSTANTIATE_TEST_SUITE_P(
    Streams, FramerTable,
    ::testing::Values(
        FramerCase{"TwoPacketsInOnePiece", {{kPing + kShow}}, {"Packet:32", "Packet:52"}},
        FramerCase{"APacketInThreePieces",
                   {{slice(kShow, 0, 10)}, {slice(kShow, 10, 40)}, {slice(kShow, 40, 52)}},
                   {"NeedMore:22", "NeedMore:12", "Packet:52"}},
        FramerCase{"BadLeadInThenAGoodPacket", {{kBadLeadIn + kShow}}, {"BadLeadIn:32", "Packet:52"}},
        FramerCase{"BadLeadInSkipsToALeadInInsideTheHeader",
                   {{slice(kBadLeadIn, 0, 5) + kPing}},
                   {"BadLeadIn:5", "Packet:32"}},
        FramerCase{"BadLeadInKeepsALeadInCutOffByTheEnd",
                   {{Bytes(30, 0) + Bytes{0x1A, 0x2B}}, {slice(kPing, 2, 32)}},
                   {"BadLeadIn:30", "NeedMore:30", "Packet:32"}},
        FramerCase{"LargestPayload", {{packet("DATA_TRANSFER", 1968)}}, {"Packet:2000"}},
        FramerCase{"PayloadOneAboveTheLargest", {{withLength(packet("DATA_TRANSFER", 0), 1969)}}, {"TooLong:32"}},
        FramerCase{"OverlongWithoutLeadInIsABadLeadIn",
                   {{withLength(kBadLeadIn, 0xFFFFFFFFu) + kPing}},
                   {"BadLeadIn:32", "Packet:32"}},
        FramerCase{"OverlongDropsWhatFollows", {{withLength(kPing, 1969) + kPing}}, {"TooLong:32"}},
        FramerCase{"IncompleteAt1900ms",
                   {{slice(kShow, 0, 40), 0}, {slice(kShow, 40, 52), 1900}},
                   {"NeedMore:12", "Packet:52"}},
        FramerCase{"IncompleteAt2100ms",
                   {{slice(kShow, 0, 40), 0}, {{}, 2100}, {kPing, 2100}},
                   {"NeedMore:12", "Expired:40", "Packet:32"}},
        FramerCase{"CompleteAfterTheTimeOutIsStillAPacket",
                   {{slice(kShow, 0, 40), 0}, {slice(kShow, 40, 52), 2100}},
                   {"NeedMore:12", "Packet:52"}},
        FramerCase{"TimeOutRunsFromTheDropThatLeftTheRest",
                   {{kPing + slice(kShow, 0, 10), 1500}, {{}, 3400}, {{}, 3600}},
                   {"Packet:32", "NeedMore:22", "NeedMore:22", "Expired:10"}}),
    [](const ::testing::TestParamInfo<FramerCase>& info) { return std::string(info.param.name); });

TEST(PacketFramer, HeaderSplitAtEveryByte) {
    for (std::size_t cut = 1; cut < kShow.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<std::string> verdicts = run({{slice(kShow, 0, cut)}, {slice(kShow, cut, kShow.size())}});
        // Until the header is whole the payload length is unknown, so only the header is asked
        // for: a cut at 10 lacks 22 bytes, a cut at 32 lacks the 20 of the payload.
        const std::size_t missing = cut < 32 ? 32 - cut : kShow.size() - cut;
        EXPECT_EQ(verdicts, (std::vector<std::string>{"NeedMore:" + std::to_string(missing), "Packet:52"}));
    }
}

TEST(PacketFramer, WantedAsksForTheHeaderThenThePayload) {
    PacketFramer framer;
    const auto now = PacketFramer::Clock::now();
    // An empty framer wants a whole header and has no deadline, shown as the clock's largest time.
    EXPECT_EQ(framer.wanted(), 32u);
    EXPECT_EQ(framer.expiresAt(), PacketFramer::Clock::time_point::max());
    framer.feed(kShow.data(), 32, now);
    EXPECT_EQ(framer.wanted(), 20u);
    // The default limit counts from the feed that left the packet incomplete.
    EXPECT_EQ(framer.expiresAt(), now + milliseconds(linkwire::kIncompleteTimeoutMs));
    framer.feed(kShow.data() + 32, 20, now);
    // A complete packet not yet taken wants nothing more and cannot expire.
    EXPECT_EQ(framer.wanted(), 0u);
    EXPECT_EQ(framer.expiresAt(), PacketFramer::Clock::time_point::max());
}

TEST(PacketFramer, OnlyHeldBytesExpire) {
    PacketFramer framer(milliseconds(100));
    const auto start = PacketFramer::Clock::now();
    EXPECT_FALSE(framer.expired(start + std::chrono::seconds(10)));
    EXPECT_EQ(framer.next(start + std::chrono::seconds(10)).outcome, Outcome::NeedMore);
    framer.feed(kPing.data(), 5, start);
    EXPECT_FALSE(framer.expired(start + milliseconds(99)));
    // The limit itself counts as expired: 99 ms is still in time, 100 ms is not.
    EXPECT_TRUE(framer.expired(start + milliseconds(100)));
}

}  // namespace
