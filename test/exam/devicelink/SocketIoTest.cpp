// The link's reads and writes on the descriptor: what the kernel does not
// take at once must follow through the socket's own buffer, in order and
// only once; a read takes what the kernel holds, leaves the socket's own
// buffer to come first, and hands the end of the stream to the socket.
#include "devicelink/link/SocketIo.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>

namespace {

constexpr int kPatienceMs = 10000;

struct Pair {
    QTcpServer server;
    QTcpSocket near;
    std::unique_ptr<QTcpSocket> far;

    bool connect() {
        if (!server.listen(QHostAddress::LocalHost, 0)) return false;
        near.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!near.waitForConnected(kPatienceMs) || !server.waitForNewConnection(kPatienceMs)) return false;
        far.reset(server.nextPendingConnection());
        return far != nullptr;
    }
    // Until the kernel has something for `near` (bytes or the end).
    bool nearReadable() {
        pollfd ready{static_cast<int>(near.socketDescriptor()), POLLIN, 0};
        return ::poll(&ready, 1, kPatienceMs) == 1;
    }
};

struct WriteCase {
    const char* name;
    int size;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class SocketWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SocketWriteTest, EveryByteArrivesOnceInOrder) {
    Pair pair;
    ASSERT_TRUE(pair.connect());
    QTcpSocket& near = pair.near;
    QTcpSocket& far = *pair.far;

    QByteArray bytes(GetParam().size, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    writeAndFlush(near, bytes.constData(), bytes.size());
    // The far end reads only now, so a large write has filled the kernel's
    // buffers and left the rest to the socket.
    QByteArray got;
    const QDeadlineTimer patience(kPatienceMs);
    while (got.size() < bytes.size() && !patience.hasExpired()) {
        if (near.bytesToWrite() > 0) near.waitForBytesWritten(10);
        if (far.waitForReadyRead(10)) got += far.readAll();
    }
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(near.bytesToWrite(), 0);
}

INSTANTIATE_TEST_SUITE_P(Link, SocketWriteTest,
                         ::testing::Values(WriteCase{"OnePacket", 36},
                                           WriteCase{"MoreThanTheKernelTakesAtOnce", 16 * 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Before { nothing, kernelBytes, socketBytes, peerClosed };

struct ReadCase {
    const char* name;
    Before before;
    int readHere;       // bytes readNow returns
    int inSocketAfter;  // bytes in the socket's own buffer afterwards
    bool connectedAfter;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadNowTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNowTest, TakesOnlyWhatIsTheKernelsAndHandsTheEndToTheSocket) {
    const ReadCase& c = GetParam();
    Pair pair;
    ASSERT_TRUE(pair.connect());
    const QByteArray bytes(48, '\x3c');
    switch (c.before) {
    case Before::nothing: break;
    case Before::kernelBytes:
    case Before::socketBytes:
        pair.far->write(bytes);
        ASSERT_TRUE(pair.far->waitForBytesWritten(kPatienceMs));
        ASSERT_TRUE(pair.nearReadable());
        if (c.before == Before::socketBytes) {
            ASSERT_TRUE(pair.near.waitForReadyRead(0));
        }
        break;
    case Before::peerClosed:
        pair.far->close();
        ASSERT_TRUE(pair.nearReadable());
        break;
    }
    char buffer[256];
    const qint64 n = readNow(pair.near, buffer, sizeof buffer);
    EXPECT_EQ(n, c.readHere);
    if (n > 0) {
        EXPECT_EQ(QByteArray(buffer, static_cast<int>(n)), bytes.left(static_cast<int>(n)));
    }
    EXPECT_EQ(pair.near.bytesAvailable(), c.inSocketAfter);
    EXPECT_EQ(pair.near.state() == QAbstractSocket::ConnectedState, c.connectedAfter);
}

INSTANTIATE_TEST_SUITE_P(Link, ReadNowTest,
                         ::testing::Values(ReadCase{"NothingArrived", Before::nothing, 0, 0, true},
                                           ReadCase{"BytesInTheKernel", Before::kernelBytes, 48, 0, true},
                                           ReadCase{"SocketBufferFirst", Before::socketBytes, 0, 48, true},
                                           ReadCase{"PeerClosed", Before::peerClosed, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
