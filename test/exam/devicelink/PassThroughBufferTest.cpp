// Splitting the pass-through stream into packets.
#include "devicelink/link/PassThroughBuffer.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

// Sizes are passed explicitly because a packet holds zero bytes, at which a length-less QByteArray
// constructor would stop. The bytes are copied, so the result outlives `p`.
QByteArray packet(const char* word, const QByteArray& payload = QByteArray()) {
    const ComPacket p(CommandTable::number(word, 16), payload.constData(), static_cast<quint32>(payload.size()));
    return QByteArray(p.getPacket(), static_cast<int>(p.getPacketSize()));
}

// Starts from a valid 32-byte PING and overwrites only its last four bytes, the payload length.
// The header can so claim a length that no bytes back up; the case appends what is to follow.
QByteArray header(quint32 length) {
    QByteArray h = packet("PING");
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(h.data()) + 28, length);
    return h;
}

// The commands of the packets handed on, "-" for a packet that is not valid.
QStringList commands(const std::vector<ComPacket>& packets) {
    QStringList list;
    for (const ComPacket& p : packets) {
        list << (p.isValid() ? QString::fromLatin1(CommandTable::word(p.getCommand())) : QStringLiteral("-"));
    }
    return list;
}

struct SplitCase {
    const char* name;
    std::vector<QByteArray> reads;
    std::vector<QStringList> packetsPerRead;
    // Checked once, after the last read.
    qsizetype pendingAfter;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class PassThroughSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PassThroughSplitTest, HandsOnCompletePackets) {
    PassThroughBuffer buffer;
    const SplitCase& c = GetParam();
    // Fatal, because the loop indexes both lists with the same `i`.
    ASSERT_EQ(c.reads.size(), c.packetsPerRead.size());
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands(buffer.append(c.reads[i])), c.packetsPerRead[i]);
    }
    EXPECT_EQ(buffer.pendingBytes(), c.pendingAfter);
}

// 37 bytes, 32 of header and 5 of payload: a cut at 20 falls inside the header, one at 34 leaves
// two payload bytes in the first read.
const QByteArray kShutdown = packet("SHUTDOWN_SYSTEM", "abcde");

// A wrong lead-in costs just its 32 bytes, so the PING behind it is still found. A length over
// 1968 discards everything buffered, the PING behind 0xFFFFFFFF included; 32 added to that length
// in 32 bits would give 31 and make the packet look complete.
INSTANTIATE_TEST_SUITE_P(
    Streams, PassThroughSplitTest,
    ::testing::Values(
        SplitCase{
            "TwoPacketsInOneRead", {packet("PING") + packet("SHUTDOWN_SYSTEM")}, {{"PING", "SHUTDOWN_SYSTEM"}}, 0},
        SplitCase{"TooFewBytes", {QByteArray(20, 'x')}, {{}}, 20},
        SplitCase{"HeaderSplit", {kShutdown.left(20), kShutdown.mid(20)}, {{}, {"SHUTDOWN_SYSTEM"}}, 0},
        SplitCase{"PayloadSplit", {kShutdown.left(34), kShutdown.mid(34)}, {{}, {"SHUTDOWN_SYSTEM"}}, 0},
        SplitCase{"RestKeptForTheNextRead",
                  {packet("PING") + kShutdown.left(10), kShutdown.mid(10)},
                  {{"PING"}, {"SHUTDOWN_SYSTEM"}},
                  0},
        SplitCase{"WrongLeadInDropsItsHeader", {QByteArray(32, '\0') + packet("PING")}, {{"-", "PING"}}, 0},
        SplitCase{"OversizedLengthDropsTheBuffer",
                  {header(1969) + QByteArray(100, 'x'), packet("SHUTDOWN_SYSTEM")},
                  {{"-"}, {"SHUTDOWN_SYSTEM"}},
                  0},
        SplitCase{"LargestPayloadAccepted", {header(1968) + QByteArray(1968, 'x')}, {{"PING"}}, 0},
        SplitCase{"LengthNearTheTopCannotWrap", {header(0xFFFFFFFFu) + packet("PING")}, {{"-"}}, 0}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// If the 20 old bytes were kept, they would take the first 12 of the second packet to fill a
// header, and the whole SHUTDOWN_SYSTEM would not come out.
TEST(PassThroughBuffer, StaleIncompletePacketIsDropped) {
    PassThroughBuffer buffer(20);
    const QByteArray shutdown = packet("SHUTDOWN_SYSTEM");
    EXPECT_TRUE(buffer.append(shutdown.left(20)).empty());
    QThread::msleep(60);  // past the incomplete time-out
    EXPECT_EQ(commands(buffer.append(shutdown)), QStringList{"SHUTDOWN_SYSTEM"});
}

}  // namespace
