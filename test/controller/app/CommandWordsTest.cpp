// The running controller answers every command word as the exam program
// and the PC tool expect, on the link each came from.
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthClientTest.h"

using namespace linktest;
using namespace plinthtest;

namespace {


class RunningPlinth : public PlinthClientTest {
protected:
    explicit RunningPlinth(RigOptions options = {}) : PlinthClientTest(std::move(options)) {}
    void SetUp() override { startAndConnect(); }
};

TEST_F(RunningPlinth, EveryCommandWordGetsItsAnswers) {
    const struct {
        const char* word;
        Bytes payload;
        Words answers;
    } table[] = {
        {"PING", {}, {"RE_SUCCESS"}},
        {"IDENTIFY", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"DISPLAY_IMAGE", text("images/quadrants.png"), {"RE_RECEIVED", "RE_SUCCESS"}},
        {"DISPLAY_IMAGE", text("images/missing.png"), {"RE_RECEIVED", "RE_FAIL"}},
        {"DISPLAY_IMAGE", text("../flash/zentra.conf"), {"RE_RECEIVED", "RE_FAIL"}},
        {"ADJUST_HEIGHT", u32(100), {"RE_RECEIVED", "RE_SUCCESS"}},
        {"HEIGHT_UP", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"HEIGHT_DOWN", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"HEIGHT_STOP", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"MOVE_DISPLAY", u32(100000), {"RE_RECEIVED", "RE_SUCCESS"}},
        {"MOVE_DISPLAY", u32(300000), {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SET_FILTER", {0}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SET_FILTER", {3}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SET_FILTER", {4}, {"RE_RECEIVED", "RE_FAIL"}},
        {"CALIBRATE", {6}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"CALIBRATE", {1}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SWITCH_LIGHTS", {1}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SWITCH_LIGHTS", {0}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SWITCH_LEDS", {0xFF, 0xFF, 0xFF, 0x0F}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"DAWN_LEDS", {0x0B}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"DAWN_LEDS", {0x01}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"SCREENSAVER", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"I2C", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"RESET_LCD", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"REMOUNT_RW", {}, {"RE_RECEIVED", "RE_SUCCESS"}},
        {"BLANK", {}, {"RE_RECEIVED", "RE_SYNTAX_ERROR"}},
        {"RE_SUCCESS", {}, {"RE_RECEIVED", "RE_SYNTAX_ERROR"}},
        {"NO_SUCH_WORD", {}, {"RE_RECEIVED", "RE_SYNTAX_ERROR"}},
        {"DATA_TRANSFER", {1, 2, 3}, {"RE_RECEIVED"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(exchange(client_, packet(row.word, row.payload), static_cast<int>(row.answers.size())), row.answers);
    }
    // Nothing beyond the answers listed (DATA_TRANSFER on this port included).
    EXPECT_TRUE(staysQuiet(client_, 200));
}

TEST_F(RunningPlinth, IdentifyCarriesTheBuildLabelOnTcpAndUsb) {
    const Bytes expected = concat(text("SVN revision 311"), Bytes{0});
    for (int fd : {client_, rig_.usbFd()}) {
        ASSERT_TRUE(writeBytes(fd, packet("IDENTIFY")));
        EXPECT_EQ(readAnswer(fd).command, "RE_RECEIVED");
        const Answer answer = readAnswer(fd);
        EXPECT_EQ(answer.command, "RE_SUCCESS");
        EXPECT_EQ(answer.size(), 49u);
        EXPECT_EQ(answer.payload, expected);
    }
}

TEST_F(RunningPlinth, RefusedPacketsAreDumpedAndTheNextIsServed) {
    const Bytes wrongLeadIn = withLeadIn(packet("PING"), 0x00);
    EXPECT_EQ(exchange(client_, wrongLeadIn, 1), Words{"RE_SYNTAX_ERROR"});
    EXPECT_TRUE(rig_.waitForLog("[PLINTH] Received a NET message with wrong lead-in: >00 2B 3C 4D 5E 6F <"));
    EXPECT_EQ(readFile(rig_.stateFile("tcp-received-invalid_message.bin")), wrongLeadIn);
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});

    const Bytes overlong = withLength(packet("PING"), 1969);
    EXPECT_EQ(exchange(client_, concat(overlong, Bytes(64, 0xEE)), 1), Words{"RE_SYNTAX_ERROR"});
    EXPECT_EQ(readFile(rig_.stateFile("tcp-received-invalid_message.bin")), overlong);
    EXPECT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});

    const Bytes usbWrong = withLeadIn(packet("IDENTIFY"), 0x7F);
    EXPECT_EQ(exchange(rig_.usbFd(), usbWrong, 1), Words{"RE_SYNTAX_ERROR"});
    EXPECT_EQ(exchange(rig_.usbFd(), packet("PING"), 1), Words{"RE_SUCCESS"});
}

TEST_F(RunningPlinth, PacketInTwoPiecesIsServedOnce) {
    const Bytes whole = packet("DISPLAY_IMAGE", text("images/quadrants.png"));
    ASSERT_TRUE(writeBytes(client_, Bytes(whole.begin(), whole.begin() + 20)));
    EXPECT_TRUE(staysQuiet(client_, 200));
    EXPECT_EQ(exchange(client_, Bytes(whole.begin() + 20, whole.end()), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_TRUE(staysQuiet(client_, 100));
}

TEST_F(RunningPlinth, DataTransferIsRelayedBetweenUsbAndTheTransferClient) {
    // No transfer client yet: the PC's packet cannot be handed on.
    EXPECT_EQ(exchange(rig_.usbFd(), packet("DATA_TRANSFER", {1}), 2), (Words{"RE_RECEIVED", "RE_FAIL"}));

    transfer_ = rig_.connectTransfer();
    ASSERT_GE(transfer_, 0);
    ASSERT_EQ(exchange(transfer_, packet("PING"), 1), Words{"RE_SUCCESS"});

    PacketSpec fromPc;
    fromPc.command = "DATA_TRANSFER";
    fromPc.payload = Bytes(1500, 0x5C);
    fromPc.number = 0x0102;
    const Bytes pcPacket = packet(fromPc);
    EXPECT_EQ(exchange(rig_.usbFd(), pcPacket, 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_EQ(readBytes(transfer_, pcPacket.size(), 10000), pcPacket);

    const Bytes clientPacket = packet("DATA_TRANSFER", Bytes{9, 9, 0, 9});
    EXPECT_EQ(exchange(transfer_, clientPacket, 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_EQ(readBytes(rig_.usbFd(), clientPacket.size(), 10000), clientPacket);
}

TEST_F(RunningPlinth, RemountAfterAFailedFilterMoveFails) {
    EXPECT_EQ(exchange(client_, packet("SET_FILTER", {4}), 2), (Words{"RE_RECEIVED", "RE_FAIL"}));
    EXPECT_EQ(exchange(client_, packet("REMOUNT_RW"), 2), (Words{"RE_RECEIVED", "RE_FAIL"}));
}

TEST_F(RunningPlinth, SecondClientWaitsUntilTheFirstCloses) {
    const int second = rig_.connectNormal();
    ASSERT_GE(second, 0);
    ASSERT_TRUE(writeBytes(second, packet("PING")));
    EXPECT_TRUE(staysQuiet(second, 300));
    ::close(client_);
    client_ = -1;
    EXPECT_EQ(readAnswer(second, 10000).command, "RE_SUCCESS");
    ::close(second);
}

TEST_F(RunningPlinth, DisplayedPictureIsTheDumpedFrame) {
    ASSERT_TRUE(waitForFramePixel(rig_.framePath(), 0, 0, kStartColour));
    EXPECT_EQ(exchange(client_, packet("DISPLAY_IMAGE", text("images/quadrants.png")), 2),
              (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    ASSERT_TRUE(waitForFramePixel(rig_.framePath(), 0, 0, Rgb{255, 0, 0}));
    const Frame frame = readFrame(rig_.framePath());
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    int mismatches = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (!(frame.at(x, y) == quadrantColour(x % 400, y % 300, 400, 300))) ++mismatches;
    EXPECT_EQ(mismatches, 0);

    // A picture that cannot be shown leaves the frame as it was.
    EXPECT_EQ(exchange(client_, packet("DISPLAY_IMAGE", text("images/missing.png")), 2),
              (Words{"RE_RECEIVED", "RE_FAIL"}));
    EXPECT_EQ(readFrame(rig_.framePath()).rgb, frame.rgb);
}

class PlinthWithoutUsb : public RunningPlinth {
protected:
    PlinthWithoutUsb() : RunningPlinth(withoutUsb()) {}
    static RigOptions withoutUsb() {
        RigOptions o;
        o.usbPort = false;
        return o;
    }
};

TEST_F(PlinthWithoutUsb, ServesBothTcpPorts) {
    EXPECT_TRUE(rig_.waitForLog("[PLINTH] InitCOM0Interface Failed!!"));
    transfer_ = rig_.connectTransfer();
    ASSERT_GE(transfer_, 0);
    EXPECT_EQ(exchange(transfer_, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_EQ(exchange(transfer_, packet("DATA_TRANSFER", {1}), 2), (Words{"RE_RECEIVED", "RE_FAIL"}));
    EXPECT_EQ(exchange(client_, packet("IDENTIFY"), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
}

}  // namespace
