// The exam program's link packet and the command table.
#include "devicelink/packet/ComPacket.h"
#include "PacketLimitCases.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

// Copies the wire bytes out of the packet. A packet without a wire form gives null and size 0,
// hence an empty array.
QByteArray serialised(const ComPacket& p) { return QByteArray(p.getPacket(), static_cast<int>(p.getPacketSize())); }

// Takes the length separately so that a word can fill all 16 bytes without a NUL. Number and
// payload length stay zero, so the header announces no payload unless a test writes one at offset
// 28.
QByteArray headerWithWord(const char* word, std::size_t length) {
    QByteArray header(32, '\0');
    std::memcpy(header.data(), linkwire::kLeadIn, 6);
    std::memcpy(header.data() + 8, word, length);
    return header;
}

struct TableRow {
    int number;
    const char* word;
    // UTF-8 text, decoded before the comparison because some entries contain umlauts.
    const char* description;
};

void PrintTo(const TableRow& c, std::ostream* os) { *os << c.word; }

class CommandTableTest : public ::testing::TestWithParam<TableRow> {};

// Checks each row in both directions: number to word through the table, word to number through a
// received header, and number to word again through a packet built for sending.
TEST_P(CommandTableTest, NumberWordAndDescriptionAgree) {
    const TableRow& row = GetParam();
    EXPECT_STREQ(CommandTable::word(row.number), row.word);
    const QByteArray header = headerWithWord(row.word, std::strlen(row.word));
    const ComPacket received(header.constData());
    EXPECT_EQ(received.getCommand(), row.number);
    EXPECT_EQ(received.getCommandDescription(), QString::fromUtf8(row.description));

    const ComPacket built(row.number, nullptr, 0);
    // The word field is padded with NULs to 16 bytes; DATA_TRANSFER, for instance, has 13 letters
    // and needs three. leftJustified builds the same padding.
    EXPECT_EQ(QByteArray(built.getPacket() + 8, 16), QByteArray(row.word).leftJustified(16, '\0'));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AllEntries, CommandTableTest,
    ::testing::Values(
        TableRow{0, "PING", ""},
        TableRow{1, "IDENTIFY", "Version senden"},
        TableRow{2, "DISPLAY_IMAGE", "Bild anzeigen"},
        TableRow{3, "MOVE_DISPLAY", "Displayposition einstellen"},
        TableRow{4, "ADJUST_HEIGHT", "Höhenverstellung einstellen"},
        TableRow{5, "HEIGHT_UP", "Höhenverstellung nach oben"},
        TableRow{6, "HEIGHT_DOWN", "Höhenverstellung nach unten"},
        TableRow{7, "HEIGHT_STOP", "Höhenverstellung stop"},
        TableRow{8, "SET_FILTER", "Blende einstellen"},
        TableRow{9, "CALIBRATE", "Sehtestgerät calibrate"},
        TableRow{10, "RESTART_PROGRAM", "Programm neustarten"},
        TableRow{11, "REBOOT_SYSTEM", "System neustarten"},
        TableRow{12, "SHUTDOWN_SYSTEM", "System runterfahren"},
        TableRow{13, "SCREENSAVER", "Bildschirmschoner anzeigen"},
        TableRow{14, "BLANK", ""},
        TableRow{15, "SWITCH_LIGHTS", "Blendring einstellen"},
        TableRow{16, "SWITCH_LEDS", "Befehl unbekannt"},
        TableRow{17, "RE_SUCCESS", "Befehl ausgeführt"},
        TableRow{18, "RE_RECEIVED", "Befehl wird ausgeführt"},
        TableRow{19, "RE_FAIL", "Befehl wurde nicht ausgeführt"},
        TableRow{20, "RE_SYNTAX_ERROR", "Befehl unbekannt"},
        TableRow{21, "DATA_TRANSFER", "Datentransfer"}));
// clang-format on

TEST(CommandTable, NumbersOutsideTheTableAreUnknown) {
    // One below the first number, the count itself as the first number past the end, and one far
    // outside.
    for (const int number : {-1, ComCommand::kCount, 1000}) {
        EXPECT_EQ(CommandTable::word(number), nullptr);
        EXPECT_EQ(CommandTable::examDescription(number), QStringLiteral("Befehl unbekannt"));
    }
}

TEST(ComPacket, SetFilterSerialisesToItsWireBytes) {
    const char filter = 2;
    const ComPacket p(ComCommand::SET_FILTER, &filter, 1);
    const QByteArray bytes = serialised(p);
    ASSERT_EQ(bytes.size(), 33);
    QByteArray expected = QByteArray::fromHex("1A2B3C4D5E6F");
    expected += QByteArray(2, '\0');  // number, patched below
    // Ten letters and six NULs fill the 16-byte word field; the four zero bytes added next reach
    // offset 28, where the length stands.
    expected += QByteArray("SET_FILTER") + QByteArray(6, '\0');
    expected += QByteArray(4, '\0');
    // Payload length 1, low byte first.
    expected += QByteArray::fromHex("01000000");
    expected += '\x02';
    // The constructor chooses the number itself, so it cannot be written down in advance. It is
    // taken over from the packet here and checked against getNumber below.
    expected[6] = bytes[6];
    expected[7] = bytes[7];
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    EXPECT_EQ(p.getNumber(), linkwire::readU16(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 6));
    EXPECT_TRUE(p.isValid());
}

TEST(ComPacket, WithoutPayloadIsExactlyAHeader) {
    // The pointer is not null, yet length 0 decides: no payload is stored and getData returns
    // null.
    const ComPacket p(ComCommand::SCREENSAVER, "ignored", 0);
    EXPECT_EQ(p.getPacketSize(), 32u);
    EXPECT_EQ(p.getData(), nullptr);
    EXPECT_EQ(serialised(p).size(), 32);
}

TEST(ComPacket, CallerKeepsItsBuffer) {
    char pattern[4] = {1, 2, 3, 4};
    const ComPacket p(ComCommand::SWITCH_LEDS, pattern, 4);
    // Changed after construction but before the first getPacket call, so the test fails if the
    // packet only keeps the pointer and reads it when serialising.
    pattern[0] = 9;
    EXPECT_EQ(serialised(p).right(4).toHex(), QByteArray("01020304"));
}

TEST(ComPacket, SerialisedBytesAreBuiltOnce) {
    const ComPacket p(ComCommand::MOVE_DISPLAY, "\x01\x02\x03\x04", 4);
    const char* first = p.getPacket();
    // Copied before the second call; otherwise a rebuild in the same buffer would go unnoticed by
    // the pointer comparison alone.
    const QByteArray copy(first, 36);
    EXPECT_EQ(p.getPacket(), first);
    EXPECT_EQ(QByteArray(p.getPacket(), 36), copy);
}

TEST(ComPacket, ReceivedHeaders) {
    struct Case {
        QByteArray header;
        bool valid;
        // An unknown word yields 0, which is also the number of PING, so 0 alone does not prove
        // that a PING arrived.
        int command;
        QString description;
    };
    QByteArray badLeadIn = headerWithWord("RE_SUCCESS", 10);
    // One wrong lead-in byte makes the packet invalid, but the word is still looked up: the case
    // below expects command 17 and its description.
    badLeadIn[0] = 0;
    const Case cases[] = {
        {headerWithWord("RE_SYNTAX_ERROR", 15), true, 20, QStringLiteral("Befehl unbekannt")},
        {headerWithWord("HELLO", 5), true, 0, QString()},
        // A field without NUL is read as its 16 bytes.
        {headerWithWord("RE_SUCCESSXXXXXX", 16), true, 0, QString()},
        {badLeadIn, false, 17, QStringLiteral("Befehl ausgeführt")},
        {QByteArray(32, '\0'), false, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toHex().toStdString());
        const ComPacket p(c.header.constData());
        EXPECT_EQ(p.isValid(), c.valid);
        EXPECT_EQ(p.getCommand(), c.command);
        EXPECT_EQ(p.getCommandDescription(), c.description);
        EXPECT_EQ(p.getData(), nullptr);
    }
}

// ---- size limits ----

using packetlimits::BuildCase;

// A fixture of its own, although the cases are shared with the PC tool's packet tests, because the
// constructor here takes no packet number.
class PacketLimitTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(PacketLimitTest, BuildRefusesWhatNoReceiverTakes) {
    const BuildCase& c = GetParam();
    const ComPacket p(ComCommand::DATA_TRANSFER, c.withData ? packetlimits::source().constData() : nullptr, c.length);
    if (c.refused) {
        EXPECT_FALSE(p.isValid());
        EXPECT_FALSE(p.hasWireForm());
        EXPECT_EQ(p.getPacket(), nullptr);
        EXPECT_EQ(p.getPacketSize(), 0u);
        EXPECT_EQ(p.getData(), nullptr);
        EXPECT_EQ(p.getDataLength(), 0u);
    } else {
        EXPECT_TRUE(p.isValid());
        EXPECT_TRUE(p.hasWireForm());
        EXPECT_EQ(p.getPacketSize(), c.length + 32);
        const QByteArray bytes = serialised(p);
        // Reads the length back from the serialised header, so the field on the wire is checked
        // and not just the getter.
        EXPECT_EQ(linkwire::payloadLength(reinterpret_cast<const std::uint8_t*>(bytes.constData())), c.length);
        EXPECT_EQ(bytes.mid(32), packetlimits::source().left(static_cast<qsizetype>(c.length)));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PacketLimitTest, ::testing::ValuesIn(packetlimits::buildCases()),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// Numbers are taken from a running counter. Had the refused packet used one, after would be two
// ahead of before instead of one.
TEST(ComPacket, RefusedBuildTakesNoPacketNumber) {
    const ComPacket before(ComCommand::PING, nullptr, 0);
    const ComPacket refused(ComCommand::PING, nullptr, 4);
    const ComPacket after(ComCommand::PING, nullptr, 0);
    // The sum is an int; the cast brings 65535 + 1 back to 0, so the comparison also holds where
    // the 16-bit number wraps.
    EXPECT_EQ(static_cast<quint16>(before.getNumber() + 1), after.getNumber());
}

// A received header is only a header: announcing a payload it does not
// hold, it has no wire form, whatever the length says.
TEST(ComPacket, ReceivedHeaderAnnouncingAPayloadDoesNotSerialise) {
    // Only length 0 is matched by the bytes at hand. The two largest lengths would wrap when 32 is
    // added in 32 bits, 0xFFFFFFF0 to 16 and 0xFFFFFFFF to 31.
    const struct {
        quint32 length;
        bool wireForm;
    } cases[] = {{0, true},
                 {4, false},
                 {static_cast<quint32>(linkwire::kMaxPayload), false},
                 {0xFFFFFFF0u, false},
                 {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        QByteArray header = headerWithWord("RE_SUCCESS", 10);
        linkwire::writeU32(reinterpret_cast<std::uint8_t*>(header.data()) + 28, c.length);
        const ComPacket p(header.constData());
        // getDataLength repeats the announced value even if it is beyond the limit; it does not
        // say how many bytes can be read.
        EXPECT_EQ(p.getDataLength(), c.length);
        EXPECT_EQ(p.hasWireForm(), c.wireForm);
        EXPECT_EQ(p.getPacketSize(), c.wireForm ? 32u : 0u);
        if (c.wireForm) {
            EXPECT_EQ(serialised(p), header);
        } else {
            EXPECT_EQ(p.getPacket(), nullptr);
        }
    }
}

// Validity and wire form are separate: a default packet lacks the lead-in and is not valid, yet it
// announces no payload and so serialises to a bare header of 32 zeros.
TEST(ComPacket, EmptyPacketIsNotValid) {
    const ComPacket p;
    EXPECT_FALSE(p.isValid());
    EXPECT_EQ(p.getPacketSize(), 32u);
    EXPECT_EQ(serialised(p), QByteArray(32, '\0'));
}

}  // namespace
