/*
 * Runs the TCP link against real loopback sockets. The fixture listens on a free port, connects a
 * plain peer socket and accepts it as the controller's connection; tests write raw bytes at the
 * peer, call netReceive and read back answers or dump files. netReceive gives the packet's size, 0
 * for a closed connection, -1 while no whole packet is there and -2 for a refused one. The
 * receiver inside the connection keeps a partial packet between calls, so the order of writes and
 * receives matters. Tests outside the fixture cover listening, accepting, slow readers and which
 * peers count as local.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "WirePackets.h"
#include "plinth/links/StreamWrite.h"
#include "plinth/links/TcpLink.h"

using namespace linktest;
using namespace plinth;

namespace {

// Accepts within a generous time, as a loaded machine may be slow.
int acceptWithin(int listenSocket, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int client = kNoSocket;
        if (acceptClient(listenSocket, client) < 0) return kNoSocket;
        if (client >= 0) return client;
        pollfd p{listenSocket, POLLIN, 0};
        ::poll(&p, 1, 50);
    }
    return kNoSocket;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(state_.path().empty());
        ::setenv("PLINTH_STATE_DIR", state_.path().c_str(), 1);
        listen_ = createListenSocket("127.0.0.1", 0);
        ASSERT_GE(listen_, 0);
        // The kernel completes the connection from the listen queue, so connecting first and
        // accepting afterwards works in one thread.
        peer_ = connectLoopback(boundPort(listen_));
        ASSERT_GE(peer_, 0);
        server_.socket = acceptWithin(listen_, 5000);
        ASSERT_TRUE(server_.connected());
    }
    void TearDown() override {
        closeConnection(server_);
        closeSocket(listen_);
        if (peer_ >= 0) ::close(peer_);
        ::unsetenv("PLINTH_STATE_DIR");
        // SendToAPeerThatNeverReadsIsShortAndDumped lowers this to 50 ms, and the setting belongs
        // to no single connection, so it is put back for the tests that follow.
        setWriteCompletionTimeoutMs(2000);
    }

    // The result netReceive settles on once the written bytes are there:
    // waits for a definite result, or checks that the bytes leave none.
    int receiveSettled(int expected) {
        // -1 is also what netReceive gives before the bytes arrive, so it cannot be waited for:
        // poll returns once something is there or after a second, and one receive decides.
        if (expected == -1) {
            pollfd p{server_.socket, POLLIN, 0};
            ::poll(&p, 1, 1000);
            return netReceive(server_, message_);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int result = -1;
        // -1 means ask again; at the deadline it is returned as it is, so a packet that never
        // comes fails the comparison instead of hanging the test.
        while ((result = netReceive(server_, message_)) == -1 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{server_.socket, POLLIN, 0};
            ::poll(&p, 1, 50);
        }
        return result;
    }

    TempDir state_;
    int listen_ = kNoSocket;
    int peer_ = -1;
    NetConnection server_;
    LinkMessage message_;
};

struct Step {
    Bytes write;   // written by the peer before the receive (may be empty)
    int expected;  // netReceive result
};

struct ReceiveCase {
    const char* name;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument type and prints the case by name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

Bytes imagePacket() { return packet("DISPLAY_IMAGE", text("images/a.png")); }
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); }
Bytes tail(const Bytes& b, std::size_t n) { return Bytes(b.begin() + n, b.end()); }

class TcpReceiveTest : public TcpLinkTest, public ::testing::WithParamInterface<ReceiveCase> {};

// The steps share one connection, so a 32 after a -2 shows that nothing of the refused packet was
// left to spoil the next. In LengthAboveLimit the 100 bytes behind the header have to be gone
// before PING is read. InTwoPieces gives -1 after 20 bytes and 44 once the other 24 are in.
TEST_P(TcpReceiveTest, SettlesOnEachStep) {
    for (const Step& step : GetParam().steps) {
        if (!step.write.empty()) {
            ASSERT_TRUE(writeBytes(peer_, step.write));
        }
        EXPECT_EQ(receiveSettled(step.expected), step.expected);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Streams, TcpReceiveTest,
    ::testing::Values(
        ReceiveCase{"HeaderOnly", {{packet("PING"), 32}}},
        ReceiveCase{"WithPayload", {{imagePacket(), 44}}},
        ReceiveCase{"InTwoPieces", {{head(imagePacket(), 20), -1}, {tail(imagePacket(), 20), 44}}},
        ReceiveCase{"HeaderThenPayload", {{head(imagePacket(), 32), -1}, {tail(imagePacket(), 32), 44}}},
        ReceiveCase{"TwoPacketsInOneWrite", {{concat(packet("PING"), imagePacket()), 32}, {{}, 44}}},
        ReceiveCase{"WrongLeadInThenNext", {{withLeadIn(packet("PING"), 0x00), -2}, {packet("PING"), 32}}},
        ReceiveCase{"CommandWithoutNul", {{packet("ABCDEFGHIJKLMNOP"), -2}, {packet("PING"), 32}}},
        ReceiveCase{"LengthAboveLimit",
                    {{concat(withLength(packet("PING"), 1969), Bytes(100, 0x55)), -2}, {packet("PING"), 32}}},
        ReceiveCase{"LargestPayload", {{packet("DATA_TRANSFER", Bytes(1968, 0x33)), 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TcpLinkTest, ValidPacketFillsTheRecord) {
    PacketSpec spec;
    spec.command = "DISPLAY_IMAGE";
    spec.payload = text("images/x.png");
    spec.number = 0x1234;
    spec.reserved = 0xCAFEBABE;
    ASSERT_TRUE(writeBytes(peer_, packet(spec)));
    ASSERT_EQ(receiveSettled(44), 44);
    EXPECT_TRUE(commandIs(message_, "DISPLAY_IMAGE"));
    EXPECT_EQ(message_.number, 0x1234);
    EXPECT_EQ(message_.reserved, 0xCAFEBABEu);
    EXPECT_EQ(message_.length, 12u);
    EXPECT_STREQ(reinterpret_cast<const char*>(message_.payload), "images/x.png");
}

struct RefusalCase {
    const char* name;
    Bytes sent;
    std::size_t dumped;  // bytes of the refused packet kept in the dump file
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TcpRefusalTest : public TcpLinkTest, public ::testing::WithParamInterface<RefusalCase> {};

// A wrong lead-in is refused together with its payload, so all 44 bytes are dumped. A length of
// 5000 is refused at the header, so 32 of the 96 bytes sent are kept.
TEST_P(TcpRefusalTest, DumpsAndAnswersSyntaxError) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(writeBytes(peer_, c.sent));
    ASSERT_EQ(receiveSettled(-2), -2);

    const Answer answer = readAnswer(peer_);
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.command, "RE_SYNTAX_ERROR");
    EXPECT_TRUE(answer.leadInOk);
    // The answer repeats the number and reserved value of the packet it refuses, so the sender can
    // match the two.
    EXPECT_EQ(answer.number, 7);
    EXPECT_EQ(answer.reserved, 0xA1B2C3D4u);
    EXPECT_EQ(answer.length, 0u);

    const Bytes dump = readFile(state_.file("tcp-received-invalid_message.bin"));
    EXPECT_EQ(dump, head(c.sent, c.dumped));
    EXPECT_TRUE(server_.connected());
}

INSTANTIATE_TEST_SUITE_P(Packets, TcpRefusalTest,
                         ::testing::Values(RefusalCase{"WrongLeadIn", withLeadIn(imagePacket(), 0x99), 44},
                                           RefusalCase{"CommandWithoutNul", packet("ABCDEFGHIJKLMNOP"), 32},
                                           RefusalCase{"LengthAboveLimit",
                                                       concat(withLength(packet("PING"), 5000), Bytes(64, 1)), 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TcpLinkTest, IncompletePacketIsDroppedAfterItsTimeOut) {
    server_.receiver = PacketReceiver(100);
    ASSERT_TRUE(writeBytes(peer_, head(imagePacket(), 10)));
    EXPECT_EQ(receiveSettled(-1), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Needed before PING is written: otherwise its 32 bytes would be waiting when the time-out is
    // looked at, and could be taken for the 22 header bytes still wanted.
    EXPECT_EQ(netReceive(server_, message_), -1);  // the idle loop's next poll gives it up
    ASSERT_TRUE(writeBytes(peer_, packet("PING")));
    EXPECT_EQ(receiveSettled(32), 32);
    EXPECT_TRUE(commandIs(message_, "PING"));
}

TEST_F(TcpLinkTest, RestThatCameInTimeCompletesThePacketAfterABusySpell) {
    server_.receiver = PacketReceiver(100);
    ASSERT_TRUE(writeBytes(peer_, head(imagePacket(), 20)));
    EXPECT_EQ(receiveSettled(-1), -1);
    ASSERT_TRUE(writeBytes(peer_, tail(imagePacket(), 20)));
    pollfd p{server_.socket, POLLIN, 0};
    // Waits until the rest has reached the socket before the sleep starts. The 100 ms are over by
    // the next receive, yet the missing 24 bytes are already there, so the packet counts.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a long command ran meanwhile
    EXPECT_EQ(netReceive(server_, message_), 44);
    EXPECT_STREQ(reinterpret_cast<const char*>(message_.payload), "images/a.png");
}

TEST_F(TcpLinkTest, ClosedConnectionGivesZeroAndNothingWaitingMinusOne) {
    EXPECT_EQ(netReceive(server_, message_), -1);
    ::shutdown(peer_, SHUT_WR);
    EXPECT_EQ(receiveSettled(0), 0);
}

TEST_F(TcpLinkTest, AnswersCarryTheRequestsNumberAndReserved) {
    ASSERT_TRUE(writeBytes(peer_, imagePacket()));
    ASSERT_EQ(receiveSettled(44), 44);

    EXPECT_EQ(netSendAnswer(server_.socket, message_, "RE_RECEIVED", nullptr), 0);
    Answer plain = readAnswer(peer_);
    EXPECT_EQ(plain.command, "RE_RECEIVED");
    EXPECT_EQ(plain.size(), 32u);
    EXPECT_EQ(plain.number, 7);
    EXPECT_EQ(plain.reserved, 0xA1B2C3D4u);

    // The text goes out with its NUL: 16 characters and 1 make a length of 17, and 32 more for the
    // header make 49. With nullptr the answer is the header alone.
    EXPECT_EQ(netSendAnswer(server_.socket, message_, "RE_SUCCESS", "SVN revision 311"), 0);
    Answer identify = readAnswer(peer_);
    EXPECT_EQ(identify.size(), 49u);
    EXPECT_EQ(identify.length, 17u);
    EXPECT_EQ(identify.payload, concat(text("SVN revision 311"), Bytes{0}));
}

TEST_F(TcpLinkTest, ForwardSendsThePacketUnchanged) {
    // The zeros inside the payload show that the length comes from the header and not from a
    // string's end.
    const Bytes sent = packet("DATA_TRANSFER", Bytes{1, 0, 2, 0, 3});
    ASSERT_TRUE(writeBytes(peer_, sent));
    ASSERT_EQ(receiveSettled(37), 37);
    EXPECT_EQ(netForward(server_.socket, message_), 0);
    EXPECT_EQ(readBytes(peer_, sent.size(), 5000), sent);
    EXPECT_EQ(netForward(kNoSocket, message_), -2);
}

TEST_F(TcpLinkTest, SendToAPeerThatNeverReadsIsShortAndDumped) {
    const int small = 4096;
    ::setsockopt(server_.socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    setWriteCompletionTimeoutMs(50);
    const Bytes big = packet("DATA_TRANSFER", Bytes(1968, 0x42));
    ASSERT_TRUE(writeBytes(peer_, big));
    ASSERT_EQ(receiveSettled(2000), 2000);

    int result = 0;
    // Nobody reads, so the 2000-byte packets fill both sockets' buffers until one cannot be
    // written whole and gives -3. The bound of 2000 rounds, about 4 MB, keeps the loop from
    // running for ever.
    for (int i = 0; i < 2000 && result == 0; ++i) result = netForward(server_.socket, message_);
    EXPECT_EQ(result, -3);
    EXPECT_EQ(readFile(state_.file("tcp-send_request.bin")), big);
}

TEST(TcpListen, BindsLoopbackByDefault) {
    ::unsetenv("PLINTH_LISTEN");
    int s = createListenSocket(0);
    ASSERT_GE(s, 0);
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size), 0);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
    closeSocket(s);
    EXPECT_EQ(s, kNoSocket);
}

TEST(TcpListen, FailuresGiveTheirCodes) {
    int taken = createListenSocket("127.0.0.1", 0);
    ASSERT_GE(taken, 0);
    EXPECT_EQ(createListenSocket("127.0.0.1", boundPort(taken)), -3);
    EXPECT_EQ(createListenSocket("not-an-address", 0), -3);
    // With the cause, as the failing call gave it.
    int error = 0;
    EXPECT_EQ(createListenSocket("127.0.0.1", boundPort(taken), error), -3);
    EXPECT_EQ(error, EADDRINUSE);
    EXPECT_EQ(createListenSocket("not-an-address", 0, error), -3);
    EXPECT_EQ(error, EINVAL);
    int s = createListenSocket("127.0.0.1", 0, error);
    EXPECT_GE(s, 0);
    EXPECT_EQ(error, 0);
    closeSocket(s);
    closeSocket(taken);
}

TEST(TcpAccept, NobodyWaitingAndBrokenListener) {
    int s = createListenSocket("127.0.0.1", 0);
    ASSERT_GE(s, 0);
    int client = 123;
    EXPECT_EQ(acceptClient(s, client), 0);
    EXPECT_EQ(client, kNoSocket);
    closeSocket(s);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // A pipe is no socket, so accept itself fails; that gives -1, unlike the 0 for an empty queue.
    EXPECT_EQ(acceptClient(pipeFds[0], client), -1);
    EXPECT_EQ(client, kNoSocket);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(TcpLinkTest, SendingToAClosedPeerFailsWithoutEndingTheProcess) {
    ::close(peer_);
    // Keeps TearDown from closing the same descriptor number again, which may by then belong to
    // something else.
    peer_ = -1;
    LinkMessage request;
    int result = 0;
    // The first sends may still be taken by the kernel; the reset follows.
    for (int i = 0; i < 100 && result == 0; ++i) {
        // Writing to a closed connection raises SIGPIPE by default, which would end the test
        // program; the send has to come back with -2 instead.
        result = netSendAnswer(server_.socket, request, "RE_SUCCESS", nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(result, -2);
}

TEST(TcpAccept, ErrorsThatMeanNobodyIsWaiting) {
    // The first group passes with a client that left or a network error on its connection, so the
    // listener can be used again; the second means that accept itself cannot work, for a bad
    // descriptor or a lack of resources.
    for (int error : {EAGAIN, EWOULDBLOCK, EINTR, ECONNABORTED, EPROTO, ENETDOWN, EHOSTUNREACH})
        EXPECT_TRUE(acceptFoundNobody(error)) << error;
    for (int error : {EBADF, ENOTSOCK, EINVAL, EMFILE, ENFILE, ENOBUFS, ENOMEM})
        EXPECT_FALSE(acceptFoundNobody(error)) << error;
}

TEST(StreamWrite, CompletesWhileTheReaderDrainsSlowly) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    const int small = 4096;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    const Bytes data(256 * 1024, 0x5A);
    Bytes got;
    std::thread reader([&] {
        // The pause lets the writer fill the small send buffer first, so that writeWhole has to
        // wait for room before all 256 KiB are through.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        got = readBytes(pair[1], data.size(), 10000);
    });
    EXPECT_EQ(writeWhole(pair[0], data.data(), data.size(), StreamKind::Socket), static_cast<long>(data.size()));
    reader.join();
    EXPECT_EQ(got.size(), data.size());
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace

namespace {

// Only the family and the address are filled in; the port stays 0. A colon in the text picks IPv6,
// also for the mapped form ::ffff:127.0.0.1.
sockaddr_storage address(const char* text) {
    sockaddr_storage a{};
    if (std::strchr(text, ':')) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(a);
        v6.sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, text, &v6.sin6_addr);
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(a);
        v4.sin_family = AF_INET;
        ::inet_pton(AF_INET, text, &v4.sin_addr);
    }
    return a;
}

struct PeerCase {
    const char* peer;
    const char* local;
    bool accepted;
};

}  // namespace

TEST(TcpAccept, OnlyPeersOnThisDeviceAreAccepted) {
    const PeerCase cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.4.5.6", "127.0.0.1", true},         // all of 127/8 is this host
        {"192.168.1.20", "192.168.1.20", true},   // this host through its own address
        {"192.168.1.21", "192.168.1.20", false},  // another machine on the network
        {"10.0.0.7", "127.0.0.1", false},
        {"::1", "::1", true},
        {"::ffff:127.0.0.1", "::ffff:127.0.0.1", true},
        {"fe80::2", "fe80::1", false},
        {"2001:db8::5", "2001:db8::5", true},
    };
    for (const PeerCase& c : cases)
        EXPECT_EQ(isLocalPeer(address(c.peer), address(c.local)), c.accepted) << c.peer << " on " << c.local;
}
