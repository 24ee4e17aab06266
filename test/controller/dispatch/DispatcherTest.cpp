/*
 * Drives a dispatcher with packets as if they came from one of three links, then checks the
 * answers that arrive at the far end of that link. The fixture stands in for the links with two
 * socket pairs and a pseudo-terminal, and a recording handler object replaces the hardware. A test
 * builds a packet, passes it with its source to the fixture's dispatch, and reads the peer end;
 * answers queue there, so they must be read in the order they were sent. Most commands give
 * RE_RECEIVED first and an outcome second, and the dispatcher's last result carries over between
 * calls within one test.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WirePackets.h"
#include "plinth/dispatch/Dispatcher.h"
#include "plinth/links/StreamWrite.h"
#include "plinth/links/UsbLink.h"
#include "plinth/platform/serial/PseudoTerminal.h"

using namespace linktest;
using namespace plinth;

namespace {

// Adds no terminating zero, so a test that expects one on the wire has to append it.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Records every call and answers with a preset result.
class RecordingHandlers : public CommandHandlers {
public:
    // Returned by the handlers that end in note(). A test sets it before dispatching to choose
    // success or failure; startScreensaver ignores it.
    int result = 0;
    std::vector<std::string> calls;

    int displayImage(const char* payload, std::size_t length) override {
        return note("displayImage(" + std::string(payload, length) + ")");
    }
    int adjustHeight(std::uint32_t v) override { return note("adjustHeight(" + std::to_string(v) + ")"); }
    int rotateHeight(int d) override { return note("rotateHeight(" + std::to_string(d) + ")"); }
    int stopHeight() override { return note("stopHeight()"); }
    int moveDisplay(std::uint32_t um) override { return note("moveDisplay(" + std::to_string(um) + ")"); }
    int setFilter(std::uint16_t p) override { return note("setFilter(" + std::to_string(p) + ")"); }
    int calibrate(std::uint16_t m) override { return note("calibrate(" + std::to_string(m) + ")"); }
    // The pointer handlers get no length, so each reads a fixed count: 2 bytes here, 4 for
    // switchLeds, 1 for dawnLeds. A one-byte payload {1} is recorded as "1 0" because the packet
    // buffer is zeroed beyond the wire bytes.
    int switchLights(const std::uint8_t* p) override { return note("switchLights(" + bytes(p, 2) + ")"); }
    int switchLeds(const std::uint8_t* p) override { return note("switchLeds(" + bytes(p, 4) + ")"); }
    int dawnLeds(const std::uint8_t* p) override { return note("dawnLeds(" + bytes(p, 1) + ")"); }
    // Returns 1 whatever result holds. The remount test depends on this: with result at -1 the
    // screensaver still succeeds while the earlier failure stays the last result.
    int startScreensaver() override {
        note("startScreensaver()");
        return 1;
    }
    int noOperation() override { return note("noOperation()"); }

private:
    int note(const std::string& call) {
        calls.push_back(call);
        return result;
    }
    // Prints the bytes as decimal numbers with single spaces between them. The cast matters, since
    // a uint8_t would be streamed as a character.
    static std::string bytes(const std::uint8_t* p, int n) {
        std::ostringstream out;
        for (int i = 0; i < n; ++i) out << (i ? " " : "") << static_cast<int>(p[i]);
        return out.str();
    }
};

// Both TCP ports as socket pairs and the USB link as a pseudo-terminal.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("PLINTH_STATE_DIR", state_.path().c_str(), 1);
        // Without a pseudo-terminal there is no path to open. A fatal failure here skips the test
        // body, but gtest still runs TearDown.
        ASSERT_TRUE(pty_.ok());
        ASSERT_EQ(openComPort(usb_, pty_.path()), 0);
        openPair(normal_, normalPeer_);
        openPair(transfer_, transferPeer_);
    }
    // Some tests have already closed transfer_ or usb_, or had the dispatcher drop a client, so
    // these calls also meet connections that are closed.
    void TearDown() override {
        closeConnection(normal_);
        closeConnection(transfer_);
        closeSocket(normalPeer_);
        closeSocket(transferPeer_);
        closeComPort(usb_);
        ::unsetenv("PLINTH_STATE_DIR");
    }
    // Returns both ends through references because ASSERT_EQ needs a void function. The flag makes
    // both ends non-blocking, which lets a full socket refuse data instead of hanging the test.
    static void openPair(NetConnection& server, int& peer) {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
        server.socket = pair[0];
        peer = pair[1];
    }

    // Copies the packet into a zeroed buffer of full packet size, so wire must not be longer than
    // kPacketBufferSize. The buffer lives until dispatch returns. The link ends are gathered anew
    // on each call, so a link closed or reopened by a test takes effect on the next one.
    int dispatch(const Bytes& wire, MessageSource source) {
        LinkMessage message;
        Bytes buffer(kPacketBufferSize, 0);
        std::copy(wire.begin(), wire.end(), buffer.begin());
        fillLinkMessage(message, buffer.data());
        const LinkEnds ends{normal_, transfer_, usb_};
        return dispatcher_.dispatch(message, source, ends);
    }
    // Gives the descriptor on the test's side, where answers to a source can be read. For USB that
    // is the master side of the pseudo-terminal, as the dispatcher holds the other side.
    int peerOf(MessageSource source) const {
        switch (source) {
        case SourceNormal: return normalPeer_;
        case SourceTransfer: return transferPeer_;
        case SourceUsb: return pty_.masterFd();
        }
        return -1;
    }
    // Takes count answers off the link and keeps only their command words. Pass the exact number
    // expected: two per command for most words, so three commands need 6.
    std::vector<std::string> answerWords(MessageSource source, int count) {
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i) words.push_back(readAnswer(peerOf(source)).command);
        return words;
    }

    // Declared first and therefore destroyed last, so the directory outlasts the links and the
    // dispatcher.
    TempDir state_;
    serialline::PseudoTerminal pty_;
    ComHandle usb_ = kNoPort;
    NetConnection normal_, transfer_;
    int normalPeer_ = kNoSocket, transferPeer_ = kNoSocket;
    RecordingHandlers handlers_;
    int restarts_ = 0;
    // Must stay below handlers_ and restarts_: it is built from the first and its callback changes
    // the second, so both have to exist before it and outlive it.
    Dispatcher dispatcher_{handlers_, [this] { ++restarts_; }};
};

struct WordCase {
    const char* word;
    // Numbers are little-endian: {0x10, 0x27, 0, 0} is 0x2710, or 10000, and {0xA0, 0x86, 0x01,
    // 0x00} is 0x186A0, or 100000. A single byte {3} reads as 3 in a 16-bit field because the byte
    // after it is zero.
    Bytes payload;
    // Negative values lead to RE_FAIL; 0 and positive values, such as the 1 in the DAWN_LEDS case,
    // lead to RE_SUCCESS. It has no effect on words that reach no handler.
    int handlerResult;
    const char* call;         // "" when no handler runs
    const char* finalAnswer;  // after RE_RECEIVED
};
// gtest finds this by argument lookup and uses it to name the case in failure output in place of
// raw bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.word << " -> " << c.finalAnswer; }

class DispatchWordTest : public DispatcherTest, public ::testing::WithParamInterface<WordCase> {};

// Runs once per table row. Unknown words take the same path as known ones: they are acknowledged
// first and only then refused with RE_SYNTAX_ERROR, with no handler called.
TEST_P(DispatchWordTest, ReceivedThenTheOutcome) {
    const WordCase& c = GetParam();
    handlers_.result = c.handlerResult;
    EXPECT_EQ(dispatch(packet(c.word, c.payload), SourceNormal), kKeepPolling);

    const Answer received = readAnswer(normalPeer_);
    EXPECT_EQ(received.command, "RE_RECEIVED");
    // An answer without payload is 32 bytes long.
    EXPECT_EQ(received.size(), 32u);
    const Answer outcome = readAnswer(normalPeer_);
    EXPECT_EQ(outcome.command, c.finalAnswer);
    EXPECT_EQ(outcome.number, 7);
    // Two answers are the whole exchange; a third would show up here.
    EXPECT_TRUE(staysQuiet(normalPeer_, 20));

    // An empty call string has to become an empty list, since a list holding one empty string
    // would not match a recorder that saw nothing.
    const std::vector<std::string> expectedCalls =
        std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
    EXPECT_EQ(handlers_.calls, expectedCalls);
    // The callback fires once per dispatched packet, including packets whose word is refused.
    EXPECT_EQ(restarts_, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, DispatchWordTest,
    ::testing::Values(
        WordCase{"DISPLAY_IMAGE", text("images/a.png"), 0, "displayImage(images/a.png)", "RE_SUCCESS"},
        WordCase{"DISPLAY_IMAGE", text("images/none.png"), -1, "displayImage(images/none.png)", "RE_FAIL"},
        WordCase{"ADJUST_HEIGHT", {0x10, 0x27, 0, 0}, 0, "adjustHeight(10000)", "RE_SUCCESS"},
        WordCase{"HEIGHT_UP", {}, 0, "rotateHeight(1)", "RE_SUCCESS"},
        WordCase{"HEIGHT_DOWN", {}, 0, "rotateHeight(2)", "RE_SUCCESS"},
        WordCase{"HEIGHT_STOP", {}, -6, "stopHeight()", "RE_FAIL"},
        WordCase{"MOVE_DISPLAY", {0xA0, 0x86, 0x01, 0x00}, 0, "moveDisplay(100000)", "RE_SUCCESS"},
        WordCase{"SET_FILTER", {3}, 0, "setFilter(3)", "RE_SUCCESS"},
        WordCase{"SET_FILTER", {4}, -1, "setFilter(4)", "RE_FAIL"},
        WordCase{"CALIBRATE", {6}, 0, "calibrate(6)", "RE_SUCCESS"},
        WordCase{"SWITCH_LIGHTS", {1}, 0, "switchLights(1 0)", "RE_SUCCESS"},
        WordCase{"SWITCH_LEDS", {0xFF, 0x01, 0, 0x80}, 0, "switchLeds(255 1 0 128)", "RE_SUCCESS"},
        WordCase{"DAWN_LEDS", {0x01}, 1, "dawnLeds(1)", "RE_SUCCESS"},
        WordCase{"I2C", {}, 0, "noOperation()", "RE_SUCCESS"},
        WordCase{"RESET_LCD", {}, 0, "noOperation()", "RE_SUCCESS"},
        WordCase{"SCREENSAVER", {}, 0, "startScreensaver()", "RE_SUCCESS"},
        WordCase{"BLANK", {}, 0, "", "RE_SYNTAX_ERROR"},
        WordCase{"RE_SUCCESS", {}, 0, "", "RE_SYNTAX_ERROR"},
        WordCase{"RE_RECEIVED", {}, 0, "", "RE_SYNTAX_ERROR"},
        WordCase{"ping", {}, 0, "", "RE_SYNTAX_ERROR"},
        WordCase{"NO_SUCH_WORD", {}, 0, "", "RE_SYNTAX_ERROR"}));
// clang-format on

TEST_F(DispatcherTest, PingGetsOneAnswerOnly) {
    // PING is the exception to the two-answer pattern: it skips RE_RECEIVED. Words are
    // case-sensitive, as the lowercase "ping" row in the table ends in a syntax error.
    EXPECT_EQ(dispatch(packet("PING"), SourceNormal), kKeepPolling);
    EXPECT_EQ(readAnswer(normalPeer_).command, "RE_SUCCESS");
    EXPECT_TRUE(staysQuiet(normalPeer_, 50));
    EXPECT_EQ(restarts_, 1);
}

TEST_F(DispatcherTest, IdentifyAnswersTheBuildLabelOnItsOwnLink) {
    for (MessageSource source : {SourceNormal, SourceUsb}) {
        dispatch(packet("IDENTIFY"), source);
        EXPECT_EQ(readAnswer(peerOf(source)).command, "RE_RECEIVED");
        const Answer a = readAnswer(peerOf(source));
        EXPECT_EQ(a.command, "RE_SUCCESS");
        // The 32 bytes of a bare answer plus 17 of payload: 16 characters of label and the
        // terminating zero.
        EXPECT_EQ(a.size(), 49u);
        EXPECT_EQ(a.payload, concat(text("SVN revision 311"), Bytes{0}));
    }
    EXPECT_TRUE(staysQuiet(transferPeer_, 20));
}

// REMOUNT_RW reports the stored result of earlier commands. It succeeds at first because that
// result starts at 0, then fails once SET_FILTER has stored -1, even though a successful
// SCREENSAVER came in between.
TEST_F(DispatcherTest, RemountAnswersFromTheLastResult) {
    EXPECT_EQ(dispatcher_.lastResult(), 0);
    dispatch(packet("REMOUNT_RW"), SourceNormal);
    EXPECT_EQ(answerWords(SourceNormal, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_SUCCESS"}));

    handlers_.result = -1;
    dispatch(packet("SET_FILTER", {4}), SourceNormal);
    dispatch(packet("SCREENSAVER"), SourceNormal);  // leaves the last result alone
    dispatch(packet("REMOUNT_RW"), SourceNormal);
    EXPECT_EQ(answerWords(SourceNormal, 6), (std::vector<std::string>{"RE_RECEIVED", "RE_FAIL", "RE_RECEIVED",
                                                                      "RE_SUCCESS", "RE_RECEIVED", "RE_FAIL"}));
    EXPECT_EQ(dispatcher_.lastResult(), -1);
}

struct ShutdownCase {
    const char* word;
    int exitCode;
};
void PrintTo(const ShutdownCase& c, std::ostream* os) { *os << c.word; }

class DispatchShutdownTest : public DispatcherTest, public ::testing::WithParamInterface<ShutdownCase> {};

// These words return an exit code in place of kKeepPolling, and both answers have been written by
// the time the caller receives it.
TEST_P(DispatchShutdownTest, AnswersThenEndsWithItsCode) {
    EXPECT_EQ(dispatch(packet(GetParam().word), SourceUsb), GetParam().exitCode);
    EXPECT_EQ(answerWords(SourceUsb, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_SUCCESS"}));
}

INSTANTIATE_TEST_SUITE_P(Words, DispatchShutdownTest,
                         ::testing::Values(ShutdownCase{"RESTART_PROGRAM", kExitRestart},
                                           ShutdownCase{"REBOOT_SYSTEM", kExitReboot},
                                           ShutdownCase{"SHUTDOWN_SYSTEM", kExitQuit}));

TEST_F(DispatcherTest, DataTransferFromThePcReachesTheTransferClient) {
    // The zero in the middle of the payload shows that the relay goes by packet length and does
    // not stop at a zero byte.
    const Bytes wire = packet("DATA_TRANSFER", Bytes{9, 8, 7, 0, 6});
    dispatch(wire, SourceUsb);
    // The transfer client gets the packet whole, header included, while the two answers go back to
    // the sender on USB.
    EXPECT_EQ(readBytes(transferPeer_, wire.size(), 5000), wire);
    EXPECT_EQ(answerWords(SourceUsb, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_EQ(dispatcher_.lastResult(), 0);
}

TEST_F(DispatcherTest, DataTransferFromTheTransferClientReachesThePc) {
    // Bytes with the high bit set must cross the terminal unchanged, and 300 of them make the
    // packet far longer than a bare answer.
    const Bytes wire = packet("DATA_TRANSFER", Bytes(300, 0xAB));
    dispatch(wire, SourceTransfer);
    EXPECT_EQ(readBytes(pty_.masterFd(), wire.size(), 5000), wire);
    EXPECT_EQ(answerWords(SourceTransfer, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_SUCCESS"}));
}

// Checks both directions. With the transfer client gone, a packet from USB fails and stores -2;
// then USB is closed and the transfer client reopened, so the same failure is reported to the
// other side.
TEST_F(DispatcherTest, DataTransferWithoutItsOtherEndFails) {
    closeConnection(transfer_);
    dispatch(packet("DATA_TRANSFER", {1}), SourceUsb);
    EXPECT_EQ(answerWords(SourceUsb, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_FAIL"}));
    EXPECT_EQ(dispatcher_.lastResult(), -2);

    closeComPort(usb_);
    openPair(transfer_, transferPeer_);
    dispatch(packet("DATA_TRANSFER", {1}), SourceTransfer);
    EXPECT_EQ(answerWords(SourceTransfer, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_FAIL"}));
}

TEST_F(DispatcherTest, DataTransferOnTheNormalPortIsOnlyReceived) {
    // A value that differs from the starting 0 makes it visible that the command leaves the last
    // result untouched.
    dispatcher_.setLastResult(-3);
    dispatch(packet("DATA_TRANSFER", {1}), SourceNormal);
    EXPECT_EQ(readAnswer(normalPeer_).command, "RE_RECEIVED");
    EXPECT_TRUE(staysQuiet(normalPeer_, 50));
    EXPECT_TRUE(staysQuiet(transferPeer_, 20));
    EXPECT_TRUE(staysQuiet(pty_.masterFd(), 20));
    EXPECT_EQ(dispatcher_.lastResult(), -3);
}

// A client that stopped reading: its socket takes nothing more. The answer
// that cannot go out within the send bound is dumped and the client is
// dropped, so the outcome answer does not wait out the bound a second time.
TEST_F(DispatcherTest, ClientThatStoppedReadingIsDumpedAndDropped) {
    // Fills both sockets until send stops accepting data. Nothing reads the peers, so they stay
    // full for the rest of the test.
    for (NetConnection* client : {&normal_, &transfer_}) {
        const Bytes filler(65536, 0x55);
        while (::send(client->socket, filler.data(), filler.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
        }
    }
    // The bound is shared beyond this fixture, so it is saved here and put back at the end. The
    // checks in between are EXPECT, which do not return early and so cannot skip the restore.
    const int bound = writeCompletionTimeoutMs();
    setWriteCompletionTimeoutMs(100);
    dispatch(packet("SET_FILTER", {3}), SourceNormal);
    EXPECT_FALSE(normal_.connected());
    // Losing the client on the first answer does not cancel the command: the handler still runs,
    // once.
    EXPECT_EQ(handlers_.calls, std::vector<std::string>{"setFilter(3)"});
    // The dump lands in the fixture's temporary directory, which SetUp announced through
    // PLINTH_STATE_DIR.
    EXPECT_FALSE(readFile(state_.file("tcp-send_request.bin")).empty());

    // A relayed packet the transfer client does not take drops it as well.
    dispatch(packet("DATA_TRANSFER", {1}), SourceUsb);
    EXPECT_FALSE(transfer_.connected());
    // Only the stalled receiver is dropped. The USB sender keeps its link and is told that the
    // relay failed.
    EXPECT_EQ(answerWords(SourceUsb, 2), (std::vector<std::string>{"RE_RECEIVED", "RE_FAIL"}));
    setWriteCompletionTimeoutMs(bound);
}

}  // namespace
