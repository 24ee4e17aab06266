/*
 * Runs the serial link against a pseudo-terminal: the fixture opens the port on one end while the
 * tests write and read raw bytes at the other. usbReceive is called as a poll that gives -1 until
 * a whole packet is in, then its size, or -2 for a refused one. What has been collected stays in
 * link_ between polls. Refused packets are answered and dumped in the state directory, for which
 * the fixture sets a temporary one.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "WirePackets.h"
#include "plinth/links/UsbLink.h"
#include "plinth/platform/serial/PseudoTerminal.h"

using namespace linktest;
using namespace plinth;

namespace {

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); }
Bytes tail(const Bytes& b, std::size_t n) { return Bytes(b.begin() + n, b.end()); }

class UsbLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        ::setenv("PLINTH_STATE_DIR", state_.path().c_str(), 1);
        ASSERT_EQ(openComPort(link_.port, pty_.path()), 0);
    }
    void TearDown() override {
        closeComPort(link_.port);
        ::unsetenv("PLINTH_STATE_DIR");
    }

    // Sends bytes to the controller's side and waits until they are queued there.
    void send(const Bytes& bytes) {
        const int before = comBytesQueued(link_.port);
        ASSERT_TRUE(pty_.send(bytes));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The terminal passes bytes on in its own time, so this counts up from what was queued
        // before. Once they are all there, a single usbReceive can see them; after 5 seconds the
        // wait ends and the failure is left to the test's own checks.
        while (comBytesQueued(link_.port) < before + static_cast<int>(bytes.size()) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Answer answerFromController() { return parseAnswerFrom(pty_.masterFd()); }
    static Answer parseAnswerFrom(int fd) { return readAnswer(fd); }

    TempDir state_;
    serialline::PseudoTerminal pty_;
    UsbLink link_;
    LinkMessage message_;
};

Bytes imagePacket() { return packet("DISPLAY_IMAGE", text("images/b.png")); }

TEST_F(UsbLinkTest, PacketCollectedOverSeveralPolls) {
    EXPECT_EQ(usbReceive(link_, message_), -1);
    send(head(imagePacket(), 32));
    EXPECT_EQ(usbReceive(link_, message_), -1);
    EXPECT_EQ(usbReceive(link_, message_), -1);
    send(tail(imagePacket(), 32));
    ASSERT_EQ(usbReceive(link_, message_), 44);
    EXPECT_TRUE(commandIs(message_, "DISPLAY_IMAGE"));
    EXPECT_STREQ(reinterpret_cast<const char*>(message_.payload), "images/b.png");
}

TEST_F(UsbLinkTest, HeaderOnlyPacketAndFollowingBytesKept) {
    // 72 bytes in one go: PING takes 32, and the 40 left are the next header with 8 of its 12
    // payload bytes, hence -1 until the last 4 come.
    send(concat(packet("PING"), head(imagePacket(), 40)));
    EXPECT_EQ(usbReceive(link_, message_), 32);
    EXPECT_TRUE(commandIs(message_, "PING"));
    EXPECT_EQ(usbReceive(link_, message_), -1);
    send(tail(imagePacket(), 40));
    EXPECT_EQ(usbReceive(link_, message_), 44);
}

TEST_F(UsbLinkTest, WrongLeadInRefusedOnceItsPayloadIsIn) {
    const Bytes bad = withLeadIn(imagePacket(), 0x00);
    send(head(bad, 32));
    // The header is already wrong, but its payload is waited for, so that those 12 bytes are not
    // read as the start of the next packet.
    EXPECT_EQ(usbReceive(link_, message_), -1);
    send(tail(bad, 32));
    EXPECT_EQ(usbReceive(link_, message_), -2);
    const Answer answer = answerFromController();
    EXPECT_EQ(answer.command, "RE_SYNTAX_ERROR");
    EXPECT_TRUE(answer.leadInOk);
    EXPECT_EQ(answer.size(), 32u);
    EXPECT_EQ(readFile(state_.file("tcp-received-invalid_message.bin")), bad);

    send(packet("PING"));
    EXPECT_EQ(usbReceive(link_, message_), 32);
}

TEST_F(UsbLinkTest, LengthAboveLimitRefusedAtTheHeader) {
    send(concat(withLength(packet("PING"), 1969), Bytes(50, 0x77)));
    EXPECT_EQ(usbReceive(link_, message_), -2);
    EXPECT_EQ(answerFromController().command, "RE_SYNTAX_ERROR");
    EXPECT_EQ(readFile(state_.file("tcp-received-invalid_message.bin")).size(), 32u);
    // The 50 bytes behind the refused header are thrown away with it; left queued, they would be
    // read ahead of PING.
    EXPECT_EQ(comBytesQueued(link_.port), 0);

    send(packet("PING"));
    EXPECT_EQ(usbReceive(link_, message_), 32);
}

TEST_F(UsbLinkTest, PendingHeaderDroppedAfterItsTimeOut) {
    link_.receiver = PacketReceiver(100);
    send(head(imagePacket(), 32));
    EXPECT_EQ(usbReceive(link_, message_), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Without this poll the 32 bytes of PING would be waiting when the time-out is looked at, and
    // 12 of them could be taken for the missing payload.
    EXPECT_EQ(usbReceive(link_, message_), -1);  // the idle loop's next poll gives it up
    send(packet("PING"));
    EXPECT_EQ(usbReceive(link_, message_), 32);
    EXPECT_TRUE(commandIs(message_, "PING"));
}

TEST_F(UsbLinkTest, PayloadThatCameInTimeCompletesThePacketAfterABusySpell) {
    link_.receiver = PacketReceiver(100);
    send(head(imagePacket(), 32));
    EXPECT_EQ(usbReceive(link_, message_), -1);
    send(tail(imagePacket(), 32));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a long command ran meanwhile
    ASSERT_EQ(usbReceive(link_, message_), 44);
    EXPECT_STREQ(reinterpret_cast<const char*>(message_.payload), "images/b.png");
}

TEST_F(UsbLinkTest, AnswersAndForwardsAreWholePackets) {
    send(imagePacket());
    ASSERT_EQ(usbReceive(link_, message_), 44);

    EXPECT_EQ(usbSendAnswer(link_.port, message_, "RE_SUCCESS", "SVN revision 311"), 0);
    // The answer has to be read off whole, 32 + 17 bytes, before the forwarded packet can be read
    // from its first byte.
    const Answer identify = answerFromController();
    EXPECT_EQ(identify.size(), 49u);
    EXPECT_EQ(identify.number, 7);
    EXPECT_EQ(identify.payload, concat(text("SVN revision 311"), Bytes{0}));

    EXPECT_EQ(usbForward(link_.port, message_), 0);
    EXPECT_EQ(readBytes(pty_.masterFd(), 44, 5000), imagePacket());
}

TEST(UsbLinkWithoutPort, FindsNothingAndCannotWrite) {
    UsbLink link;
    LinkMessage message;
    // A link without a port looks like one with nothing waiting (-1); the two writing calls report
    // the lack of it (-2).
    EXPECT_EQ(usbReceive(link, message), -1);
    EXPECT_EQ(usbForward(kNoPort, message), -2);
    EXPECT_EQ(usbSendAnswer(kNoPort, message, "RE_FAIL", nullptr), -2);
}

}  // namespace
