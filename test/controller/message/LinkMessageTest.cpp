/*
 * Checks the way from a raw packet to a LinkMessage and back: the validity check of each link, the
 * filling of the message, the matching of commands, and the building of answers and forwarded
 * packets. makePacket supplies the input, which tests damage or hand to fillLinkMessage before
 * calling a builder. In the bytes, the number is at 6, the command at 8 to 23, the reserved value
 * at 24, the length at 28 and the payload from 32. LogCapture collects the lines that a refused
 * packet causes.
 */
#include "LogCapture.h"
#include "plinth/message/LinkMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plinth/log/Log.h"

namespace plinth {
namespace {

using test::LogCapture;

enum class LinkKind { Net, Usb };  // which link's check (and log wording)

using Packet = std::vector<std::uint8_t>;

// Returns a whole zeroed buffer whatever the payload's size, so functions that read past the
// payload still find valid memory. Header and payload together must fit in kPacketBufferSize, as
// the copy does not check.
Packet makePacket(const char* command, std::uint16_t number, std::uint32_t reserved, const Packet& payload) {
    Packet p(kPacketBufferSize, 0);
    linkwire::setLeadIn(p.data());
    linkwire::writeU16(p.data() + linkwire::kOffsetNumber, number);
    // At most 15 of the field's 16 bytes are written, so the last one keeps its NUL from the zero
    // fill.
    std::strncpy(reinterpret_cast<char*>(p.data() + linkwire::kOffsetCommand), command, 15);
    linkwire::writeU32(p.data() + linkwire::kOffsetReserved, reserved);
    linkwire::writeU32(p.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), p.begin() + linkwire::kHeaderSize);
    return p;
}


// A null damage leaves the packet valid; log is the full list of expected lines in order, so an
// extra line fails the case too.
struct CheckCase {
    const char* name;
    LinkKind link;
    void (*damage)(std::uint8_t* header);
    bool valid;
    std::vector<std::string> log;
};
// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ValidityCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ValidityCheck, RefusesAndLogsTheReason) {
    const CheckCase& c = GetParam();
    Packet p = makePacket("PING", 7, 0, {});
    if (c.damage) c.damage(p.data());
    LogCapture capture;
    const bool valid = c.link == LinkKind::Net ? netCheckMessage(p.data()) : usbCheckMessage(p.data());
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(capture.lines(), c.log);
}

// Covers the entire command field, bytes 8 to 23, and stops short of the reserved value.
void unterminated(std::uint8_t* h) { std::memset(h + 8, 'A', 16); }
// Changes only the first and last lead-in bytes; the four between stay, and the log must show all
// six as 00 2B 3C 4D 5E AB.
void wrongLeadIn(std::uint8_t* h) {
    h[0] = 0x00;
    h[5] = 0xab;
}
// Two faults at once show the order of the checks: only the missing NUL is logged, not the
// lead-in.
void bothFaults(std::uint8_t* h) {
    unterminated(h);
    wrongLeadIn(h);
}
// Only the last byte of the command field counts; an earlier NUL is not enough.
void lastByteOnly(std::uint8_t* h) { h[23] = 'X'; }

// The two links differ in their log: a wrong lead-in gives one line for NET but two for USB, in
// different notations. The function at the end turns each case's name into a test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidityCheck,
    ::testing::Values(CheckCase{"NetValid", LinkKind::Net, nullptr, true, {}},
                      CheckCase{"UsbValid", LinkKind::Usb, nullptr, true, {}},
                      CheckCase{"NetUnterminated",
                                LinkKind::Net,
                                unterminated,
                                false,
                                {"[PLINTH] Received NET command string is not NULL terminated\r\n"}},
                      CheckCase{"UsbUnterminated",
                                LinkKind::Usb,
                                lastByteOnly,
                                false,
                                {"[PLINTH] Received USB command string is not NULL terminated\r\n"}},
                      CheckCase{"NetWrongLeadIn",
                                LinkKind::Net,
                                wrongLeadIn,
                                false,
                                {"[PLINTH] Received a NET message with wrong lead-in: >00 2B 3C 4D 5E AB <\r\n"}},
                      CheckCase{
                          "UsbWrongLeadIn",
                          LinkKind::Usb,
                          wrongLeadIn,
                          false,
                          {"[PLINTH] Received a USB message with wrong lead-in: 0x0 0x2B 0x3C 0x4D 0x5E 0xAB \r\n",
                           "[PLINTH] Received a USB message with wrong lead-in: >00 2B 3C 4D 5E AB <\r\n"}},
                      CheckCase{"TerminationCheckedFirst",
                                LinkKind::Net,
                                bothFaults,
                                false,
                                {"[PLINTH] Received NET command string is not NULL terminated\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeadInHexText, EachLinkKeepsItsOwnText) {
    const std::uint8_t a[6] = {0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F};
    const std::uint8_t b[6] = {0x00, 0x0f, 0xf0, 0xff, 0x09, 0xa0};
    // Both texts are fetched before either is compared: with one buffer shared by the two
    // functions, the second call would overwrite the first text.
    const char* net = leadInHexText(a);
    const char* usb = usbLeadInHexText(b);
    EXPECT_STREQ(net, "1A 2B 3C 4D 5E 6F ");
    // Each byte gives two capital digits and a space, the last one included, so 0x0F reads as "0F
    // ".
    EXPECT_STREQ(usb, "00 0F F0 FF 09 A0 ");
}

TEST(ResultText, SignDecides) {
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {0, "RE_SUCCESS"},
        {1, "RE_SUCCESS"},
        {-1, "RE_FAIL"},
        {-3, "RE_FAIL"},
    };
    // clang-format on
    for (const auto& [r, text] : cases) EXPECT_STREQ(resultText(r), text) << r;
}

TEST(FillLinkMessage, CopiesHeaderWidensCommandAndKeepsZeroPadding) {
    Packet p = makePacket("SET_FILTER", 0xBEEF, 0x01020304, {0x02});
    LinkMessage m;
    // Leftovers in the message must not survive the filling, so payload and command start out
    // dirty.
    std::memset(m.payload, 0x55, sizeof m.payload);
    // SET_FILTER has 10 letters and ends at index 10. Index 12 lies behind that end, where
    // comparing the strings would not notice a leftover, hence the separate check below.
    m.command[12] = u'Z';
    fillLinkMessage(m, p.data());
    EXPECT_EQ(0, std::memcmp(m.leadIn, linkwire::kLeadIn, 6));
    EXPECT_EQ(m.number, 0xBEEF);
    EXPECT_EQ(std::u16string(m.command), u"SET_FILTER");
    EXPECT_EQ(m.command[12], u'\0');
    EXPECT_EQ(m.reserved, 0x01020304u);
    EXPECT_EQ(m.length, 1u);
    // A one-byte payload read as 16 bits yields that byte.
    EXPECT_EQ(linkwire::readU16(m.payload), 2);
    // Starts behind the single payload byte; everything after it must have been zeroed.
    for (std::size_t i = 1; i < sizeof m.payload; ++i) ASSERT_EQ(m.payload[i], 0) << i;
}

TEST(CommandIs, WholeWordMatches) {
    LinkMessage m;
    // The packet is a temporary that is gone after this statement, so the message must hold its
    // own copy of the bytes.
    fillLinkMessage(m, makePacket("HEIGHT_UP", 1, 0, {}).data());
    EXPECT_TRUE(commandIs(m, "HEIGHT_UP"));
    // A shorter word, a longer word and another case all fail, so a comparison by prefix in either
    // direction would be caught.
    EXPECT_FALSE(commandIs(m, "HEIGHT"));
    EXPECT_FALSE(commandIs(m, "HEIGHT_UPX"));
    EXPECT_FALSE(commandIs(m, "height_up"));
}

class Answers : public ::testing::Test {
protected:
    // The request has three payload bytes of its own, so an answer that wrongly repeated them
    // would show in its length.
    void SetUp() override { fillLinkMessage(request, makePacket("IDENTIFY", 4711, 0xCAFEF00D, {1, 2, 3}).data()); }
    LinkMessage request;
    std::uint8_t out[kPacketBufferSize];
};

TEST_F(Answers, WithoutParameterIsTheBareHeaderRepeatingNumberAndReserved) {
    // Bytes the builder leaves alone stay 0xEE, so the checks for zero cannot pass by chance.
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(buildAnswerPacket(request, "RE_RECEIVED", nullptr, out), 32u);
    EXPECT_TRUE(linkwire::hasLeadIn(out));
    EXPECT_EQ(linkwire::readU16(out + 6), 4711);
    // The array's unused places are zero: the comparison covers the 11 letters and the 5 NULs that
    // pad the field.
    const char expected[16] = "RE_RECEIVED";
    EXPECT_EQ(0, std::memcmp(out + 8, expected, 16));
    EXPECT_EQ(linkwire::readU32(out + 24), 0xCAFEF00Du);
    EXPECT_EQ(linkwire::readU32(out + 28), 0u);
}

TEST_F(Answers, IdentifyCarriesItsTextWithTheNul) {
    // The text has 16 characters and its NUL makes 17, so the packet is 32 + 17 = 49 bytes.
    ASSERT_EQ(buildAnswerPacket(request, "RE_SUCCESS", "SVN revision 311", out), 49u);
    EXPECT_EQ(linkwire::readU32(out + 28), 17u);
    EXPECT_EQ(0, std::memcmp(out + 32, "SVN revision 311\0", 17));
    EXPECT_EQ(linkwire::readU16(out + 6), 4711);
}

TEST_F(Answers, OverlongWordAndParameterStayInsideTheirFields) {
    // The 20-letter word is cut to 15 letters and a NUL at byte 23. The 3000 characters are cut to
    // 1967 and a NUL, so the length is 1968 and the packet fills the buffer at 32 + 1968 = 2000
    // bytes.
    const std::string longText(3000, 'x');
    const std::size_t n = buildAnswerPacket(request, "ABCDEFGHIJKLMNOPQRST", longText.c_str(), out);
    EXPECT_EQ(n, kPacketBufferSize);
    EXPECT_EQ(out[23], 0);
    EXPECT_EQ(0, std::memcmp(out + 8, "ABCDEFGHIJKLMNO", 15));
    EXPECT_EQ(linkwire::readU32(out + 28), 1968u);
    EXPECT_EQ(out[kPacketBufferSize - 1], 0);
}

TEST(ForwardPacket, GivesBackTheReceivedPacket) {
    Packet payload(300);
    // Steps of 7, wrapped at 256, run through every byte value, zero included, so a copy that
    // stopped at a NUL would be noticed.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
    const Packet in = makePacket("DATA_TRANSFER", 9, 77, payload);
    LinkMessage m;
    fillLinkMessage(m, in.data());
    std::uint8_t out[kPacketBufferSize];
    // 32 header bytes and 300 of payload; the comparison includes the header, so the widened
    // command must also turn back into the same bytes.
    ASSERT_EQ(buildForwardPacket(m, out), 332u);
    EXPECT_EQ(0, std::memcmp(out, in.data(), 332));
}

TEST(ForwardPacket, LengthAboveTheLimitNeverOverrunsTheBuffer) {
    LinkMessage m;
    fillLinkMessage(m, makePacket("DATA_TRANSFER", 9, 0, {}).data());
    // Set after the filling, so the builder itself has to limit it: 100000 becomes 1968, both in
    // the bytes copied and in the length field written.
    m.length = 100000;
    std::uint8_t out[kPacketBufferSize];
    EXPECT_EQ(buildForwardPacket(m, out), kPacketBufferSize);
    EXPECT_EQ(linkwire::readU32(out + 28), 1968u);
}

}  // namespace
}  // namespace plinth
