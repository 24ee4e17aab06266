// The PC tool's form of the link packet: Qt object, packet number chosen by
// the caller, receive side.
#include "devicelink/packet/ComPacket.h"
#include "PacketLimitCases.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Builds a 32-byte header on zeros: lead-in at 0, command word at 8, payload length at 28. Bytes 6
// and 7, the packet number, stay zero. The word is copied without its NUL, so the zero fill ends
// it; it must fit the 16 bytes before offset 24. With leadIn false the first six bytes stay zero.
QByteArray header(const char* word, quint32 length, bool leadIn = true) {
    QByteArray h(32, '\0');
    if (leadIn) std::memcpy(h.data(), linkwire::kLeadIn, 6);
    std::memcpy(h.data() + 8, word, std::strlen(word));
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(h.data()) + 28, length);
    return h;
}

QByteArray bytes(int n, char fill = 'x') { return QByteArray(n, fill); }

TEST(ComPacketPc, IsAQtObjectNamedComPacket) {
    ComPacket p;
    EXPECT_STREQ(p.metaObject()->className(), "ComPacket");
    EXPECT_EQ(p.getReceivedLength(), 0);
}

TEST(ComPacketPc, BuildTakesTheGivenNumber) {
    // The number is stored low byte first, so 0xBEEF appears on the wire as EF at offset 6 and BE
    // at offset 7.
    const ComPacket p(ComCommand::DATA_TRANSFER, "abc", 3, 0xBEEF);
    EXPECT_EQ(p.getNumber(), 0xBEEF);
    // A built packet counts its own payload as received, which is why it is complete without any
    // setData call.
    EXPECT_EQ(p.getReceivedLength(), 3);
    EXPECT_TRUE(p.isComplete());
    const QByteArray wire(p.getPacket(), 35);
    EXPECT_EQ(wire.mid(6, 2).toHex(), QByteArray("efbe"));
    EXPECT_EQ(wire.right(3), QByteArray("abc"));
}

TEST(ComPacketPc, Descriptions) {
    // A null payload is accepted here because the length is 0. The CALIBRATE text differs from the
    // one the exam program's table gives for the same command.
    EXPECT_EQ(ComPacket(ComCommand::CALIBRATE, nullptr, 0, 1).getCommandDescription(),
              QStringLiteral("Sehtestgerät zurücksetzten"));
    EXPECT_EQ(ComPacket(ComCommand::DATA_TRANSFER, nullptr, 0, 1).getCommandDescription(),
              QStringLiteral("Datentransfer"));
    EXPECT_EQ(ComPacket(ComCommand::SET_FILTER, nullptr, 0, 1).getCommandDescription(),
              QStringLiteral("Blende einstellen"));
}

TEST(ComPacketPc, HeaderConstructorCountsTheAnnouncedPayload) {
    const ComPacket p(header("RE_SUCCESS", 7).constData());
    // The count comes from the length field alone, so it is 7 although the constructor was handed
    // only a header.
    EXPECT_EQ(p.getReceivedLength(), 7);
    // It holds none of those bytes, so it has nothing whole to send.
    EXPECT_FALSE(p.hasWireForm());
    EXPECT_EQ(p.getPacket(), nullptr);
    EXPECT_EQ(p.getPacketSize(), 0u);
}

using packetlimits::BuildCase;

// Empty on purpose: it only ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class PcPacketLimitTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(PcPacketLimitTest, BuildRefusesWhatNoReceiverTakes) {
    const BuildCase& c = GetParam();
    // withData false passes a null pointer together with the case's length, so a missing payload
    // is tested separately from one that is too long.
    const ComPacket p(ComCommand::DATA_TRANSFER, c.withData ? packetlimits::source().constData() : nullptr, c.length,
                      7);
    if (c.refused) {
        EXPECT_FALSE(p.isValid());
        EXPECT_FALSE(p.hasWireForm());
        EXPECT_FALSE(p.isComplete());
        EXPECT_EQ(p.getReceivedLength(), 0);
        EXPECT_EQ(p.getPacket(), nullptr);
        EXPECT_EQ(p.getPacketSize(), 0u);
    } else {
        EXPECT_TRUE(p.isComplete());
        EXPECT_EQ(p.getReceivedLength(), static_cast<int>(c.length));
        EXPECT_EQ(p.getPacketSize(), c.length + 32);
        // Read only in the accepted branch, since a refused packet returns a null pointer and size
        // 0.
        const QByteArray wire(p.getPacket(), static_cast<int>(p.getPacketSize()));
        EXPECT_EQ(wire.mid(32), packetlimits::source().left(static_cast<qsizetype>(c.length)));
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lengths, PcPacketLimitTest, ::testing::ValuesIn(packetlimits::buildCases()),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// What the receive side assembled goes out as exactly the bytes it holds;
// a length above the limit leaves nothing to send and no size that wraps.
TEST(ComPacketPc, AssembledSizesMatchTheirBytes) {
    // The largest whole packet: 32 header bytes plus kMaxPayload give the 2000 expected below.
    const QByteArray largest = header("DATA_TRANSFER", static_cast<quint32>(linkwire::kMaxPayload)) +
                               bytes(static_cast<int>(linkwire::kMaxPayload));
    ComPacket whole;
    whole.setData(largest.constData(), static_cast<int>(largest.size()));
    EXPECT_TRUE(whole.isComplete());
    EXPECT_EQ(whole.getPacketSize(), 2000u);
    EXPECT_EQ(QByteArray(whole.getPacket(), 2000), largest);

    // One byte over the limit, then two lengths that would wrap if the header were added in 32
    // bits: 0xFFFFFFE0 + 32 gives 0 and 0xFFFFFFFF + 32 gives 31, both of which look like small,
    // legal sizes.
    for (const quint32 length : {static_cast<quint32>(linkwire::kMaxPayload) + 1, 0xFFFFFFE0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        ComPacket p;
        const QByteArray first = header("DATA_TRANSFER", length) + bytes(20);
        p.setData(first.constData(), static_cast<int>(first.size()));
        EXPECT_FALSE(p.hasWireForm());
        EXPECT_EQ(p.getPacket(), nullptr);
        EXPECT_EQ(p.getPacketSize(), 0u);
    }
}

struct Assembly {
    const char* name;
    // Goes to setData, so it starts with the header; the pieces in more follow through appendData
    // in order.
    QByteArray first;
    std::vector<QByteArray> more;
    bool complete;
    // Payload bytes held after the last piece, without the 32 header bytes.
    int received;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Assembly.
void PrintTo(const Assembly& c, std::ostream* os) { *os << c.name; }

class ReceiveSideTest : public ::testing::TestWithParam<Assembly> {};

TEST_P(ReceiveSideTest, AssemblesPieces) {
    const Assembly& a = GetParam();
    ComPacket p;
    p.setData(a.first.constData(), static_cast<int>(a.first.size()));
    // The result of appendData is not checked here; a refused piece shows in the two expectations
    // below.
    for (const QByteArray& piece : a.more) p.appendData(piece.constData(), static_cast<int>(piece.size()));
    EXPECT_EQ(p.isComplete(), a.complete);
    EXPECT_EQ(p.getReceivedLength(), a.received);
}

// TwoPieces adds 224 and 76 to reach 300. A first piece that is too long is cut to the announced
// length, 224 to 100, while an appended one that is too long is refused whole: 5 + 6 exceeds 10,
// so the count stays 5. Without the lead-in, 3 bytes against an announced 10 are dropped, and so
// is the piece after them.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ReceiveSideTest,
    ::testing::Values(
        Assembly{"AnswerWithoutPayload", header("RE_SUCCESS", 0), {}, true, 0},
        Assembly{"TwoPieces", header("DATA_TRANSFER", 300) + bytes(224), {bytes(76)}, true, 300},
        Assembly{"FirstPieceLongerThanPayload", header("DATA_TRANSFER", 100) + bytes(224), {}, true, 100},
        Assembly{"OverrunRefused", header("DATA_TRANSFER", 10) + bytes(5), {bytes(6)}, false, 5},
        Assembly{"ExactFitAccepted", header("DATA_TRANSFER", 10) + bytes(5), {bytes(5)}, true, 10},
        Assembly{"WrongLeadInNotAssembled", header("DATA_TRANSFER", 10, false) + bytes(3), {bytes(3)}, false, 0},
        Assembly{
            "OversizedLengthAllocatesNothing", header("DATA_TRANSFER", 0xFFFFFFF0u) + bytes(20), {bytes(20)}, false, 0},
        Assembly{"ShortFirstPieceReadsNoFurther", QByteArray::fromHex("1A2B3C4D5E6F"), {bytes(4)}, false, 0}),
    [](const ::testing::TestParamInfo<Assembly>& info) { return std::string(info.param.name); });

TEST(ComPacketPc, SerialisesAssembledPacket) {
    ComPacket p;
    // Different fill letters make a swapped or misplaced piece visible in the comparison.
    const QByteArray first = header("DATA_TRANSFER", 300) + bytes(224, 'a');
    p.setData(first.constData(), static_cast<int>(first.size()));
    // The temporary array is gone after this statement, so the comparison below also shows that
    // the packet keeps its own copy.
    ASSERT_TRUE(p.appendData(bytes(76, 'b').constData(), 76));
    const QByteArray wire(p.getPacket(), static_cast<int>(p.getPacketSize()));
    EXPECT_EQ(wire, header("DATA_TRANSFER", 300) + bytes(224, 'a') + bytes(76, 'b'));
}

TEST(ComPacketPc, WrongLeadInSerialisesHeaderAndReceivedBytes) {
    // Without the lead-in only a piece whose size matches the length is kept.
    ComPacket p;
    // Exactly four bytes follow the header, matching the announced length, so they are kept
    // despite the missing lead-in.
    const QByteArray first = header("PING", 4, false) + QByteArray("wxyz");
    p.setData(first.constData(), static_cast<int>(first.size()));
    EXPECT_EQ(p.getReceivedLength(), 4);
    EXPECT_EQ(p.getPacketSize(), 36u);
    EXPECT_EQ(QByteArray(p.getPacket(), 36), first);

    // The size is that of the bytes held, not the announced 4 + 32.
    ComPacket empty;
    const QByteArray bare = header("PING", 4, false);
    empty.setData(bare.constData(), 32);
    EXPECT_EQ(empty.getPacketSize(), 32u);
    EXPECT_EQ(QByteArray(empty.getPacket(), 32), bare);
}

TEST(ComPacketPc, AppendWithoutPayloadOrNegativeCountIsRefused) {
    ComPacket p;
    const QByteArray h = header("RE_SUCCESS", 0);
    p.setData(h.constData(), 32);
    // An announced length of 0 leaves no room, so even one byte is an overrun.
    EXPECT_FALSE(p.appendData("x", 1));

    ComPacket q;
    const QByteArray g = header("DATA_TRANSFER", 8);
    q.setData(g.constData(), 32);
    // Eight bytes are still free, so only the negative count can be the reason for the refusal.
    EXPECT_FALSE(q.appendData("x", -1));
    EXPECT_EQ(q.getReceivedLength(), 0);
}

}  // namespace
