// The data-transfer sub-packet: layout, its own numbering, and parsing of
// what the peer sends.
#include "pcupdater/subpacket/ComSubPacket.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>

using pcupdater::ComSubPacket;
using pcupdater::SubPacketCounter;
namespace SubCommand = pcupdater::SubCommand;

namespace {

// Copies exactly getPacketSize() bytes, so NUL bytes inside the packet survive and the result
// stays unchanged if the packet is later altered or serialised again.
QByteArray wire(const ComSubPacket& p) { return QByteArray(p.getPacket(), p.getPacketSize()); }

// Assembles the 32 header bytes by hand, so parsing is tested against a fixed layout and not
// against ComSubPacket's own serialiser. The word starts at byte 8 and must fit its 16-byte field,
// since the reserved value is written at 24 afterwards and would overwrite a longer one.
QByteArray header(const char* word, quint32 length, quint32 reserved = 0) {
    // The zero fill also supplies packet number 0 at bytes 6 and 7 and the NUL padding behind the
    // word.
    QByteArray h(32, '\0');
    std::memcpy(h.data(), linkwire::kLeadIn, 6);
    std::memcpy(h.data() + 8, word, std::strlen(word));
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(h.data()) + 24, reserved);
    // The length is whatever the caller claims and is not tied to the bytes appended later; the
    // refused cases depend on that.
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(h.data()) + 28, length);
    return h;
}

TEST(SubPacket, IsAQtObjectOfItsOwnNamespace) {
    const ComSubPacket p;
    EXPECT_STREQ(p.metaObject()->className(), "pcupdater::ComSubPacket");
    EXPECT_EQ(p.getData(), nullptr);
    EXPECT_EQ(p.getReceivedLength(), 0);
}

TEST(SubPacket, BuildLaysOutTheHeaderAndPayload) {
    SubPacketCounter counter;
    // Two different bytes make the byte order visible: 0x1234 must appear on the wire as 34 12,
    // low byte first.
    counter.setNext(0x1234);
    const ComSubPacket p(counter, SubCommand::SET_DEVINFO, "a~b", 3);
    const QByteArray bytes = wire(p);
    ASSERT_EQ(bytes.size(), 35);
    EXPECT_EQ(bytes.left(6), QByteArray("\x1A\x2B\x3C\x4D\x5E\x6F"));
    EXPECT_EQ(bytes.mid(6, 2), QByteArray("\x34\x12"));
    // The word, then five NUL bytes to the end of the field.
    EXPECT_EQ(bytes.mid(8, 16), QByteArray("SET_DEVINFO\0\0\0\0\0", 16));
    EXPECT_EQ(bytes.mid(24, 4), QByteArray(4, '\0'));
    // The explicit size is needed because a bare literal would end at its first NUL and compare as
    // one byte.
    EXPECT_EQ(bytes.mid(28, 4), QByteArray("\x03\0\0\0", 4));
    EXPECT_EQ(bytes.mid(32), QByteArray("a~b"));
    EXPECT_EQ(p.getCommand(), SubCommand::SET_DEVINFO);
    EXPECT_EQ(p.getReceivedLength(), 3);
}

TEST(SubPacket, EmptyPayloadSerialisesToTheHeaderAlone) {
    SubPacketCounter counter;
    const ComSubPacket p(counter, SubCommand::GET_DEVINFO, nullptr, 0);
    EXPECT_EQ(p.getPacketSize(), 32);
    EXPECT_EQ(wire(p).size(), 32);
    EXPECT_EQ(p.getDataLength(), 0u);
    EXPECT_EQ(p.getData(), nullptr);
}

// Each construction takes the next number from the shared counter, so the order of the
// declarations decides the expected values. After 65535, the largest 16-bit number, the next
// packet gets 0.
TEST(SubPacket, NumbersAreConsecutiveAndWrap) {
    SubPacketCounter counter;
    const ComSubPacket first(counter, SubCommand::SET_ABORT, nullptr, 0);
    const ComSubPacket second(counter, SubCommand::SET_ABORT, nullptr, 0);
    EXPECT_EQ(first.getNumber(), 0);
    EXPECT_EQ(second.getNumber(), 1);
    counter.setNext(65535);
    const ComSubPacket last(counter, SubCommand::SET_ABORT, nullptr, 0);
    const ComSubPacket wrapped(counter, SubCommand::SET_ABORT, nullptr, 0);
    EXPECT_EQ(last.getNumber(), 65535);
    EXPECT_EQ(wrapped.getNumber(), 0);
}

// A command without a word is not kept as 17: it reads back as GET_DB, the same result the parser
// gives for an unknown word.
TEST(SubPacket, NumberWithoutAWordGivesAnEmptyField) {
    SubPacketCounter counter;
    const ComSubPacket p(counter, 17, nullptr, 0);
    EXPECT_EQ(wire(p).mid(8, 16), QByteArray(16, '\0'));
    EXPECT_EQ(p.getCommand(), SubCommand::GET_DB);
}

// The first wire() call fixes the bytes, so the value 1 must be set before it. The later 9 reaches
// only the getter.
TEST(SubPacket, ReservedChangedAfterTheFirstSerialisationStaysOut) {
    SubPacketCounter counter;
    ComSubPacket p(counter, SubCommand::SET_IMG, "5a.png", 6);
    p.setReserved(1);
    const QByteArray first = wire(p);
    p.setReserved(9);
    EXPECT_EQ(wire(p), first);
    EXPECT_EQ(first.mid(24, 4), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(p.getReserved(), 9u);
}

struct ParseCase {
    const char* name;
    QByteArray bytes;
    bool accepted;
    // Checked for refused input too: a complete header still yields its command when its length is
    // refused.
    int command;
    QByteArray payload;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class SubPacketParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SubPacketParse, TakesWhatTheHeaderAnnouncesAndNoMore) {
    const ParseCase& c = GetParam();
    ComSubPacket p;
    EXPECT_EQ(p.setData(c.bytes.constData(), static_cast<int>(c.bytes.size())), c.accepted);
    EXPECT_EQ(p.getCommand(), c.command);
    // getData() may be null when nothing was stored; the empty array then compares equal to the {}
    // of the table.
    const QByteArray payload = p.getData() ? QByteArray(p.getData(), p.getReceivedLength()) : QByteArray();
    EXPECT_EQ(payload, c.payload);
    EXPECT_EQ(p.getReceivedLength(), c.payload.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubPacketParse,
    ::testing::Values(
        ParseCase{"whole", header("SET_DEVINFO", 4) + "a~b~", true, SubCommand::SET_DEVINFO, "a~b~"},
        ParseCase{"bytes beyond the length are not stored", header("SET_DB", 2) + "2000", true, SubCommand::SET_DB,
                  "20"},
        ParseCase{"no payload", header("SET_ABORT", 0), true, SubCommand::SET_ABORT, {}},
        ParseCase{"unknown word reads as GET_DB", header("NONSENSE", 1) + "x", true, SubCommand::GET_DB, "x"},
        // The peer's length is not believed: nothing is allocated for it.
        ParseCase{"longer than the bytes that carry it", header("SET_DB", 10), false, SubCommand::SET_DB, {}},
        ParseCase{"announces far more than a link payload",
                  header("SET_DB", 0x7FFFFFFF) + "12",
                  false,
                  SubCommand::SET_DB,
                  {}},
        ParseCase{"shorter than a header", QByteArray("\x1A\x2B\x3C\x4D\x5E\x6F", 6), false, SubCommand::GET_DB, {}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no payload"
        // becomes "no_payload". Names must stay distinct after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
