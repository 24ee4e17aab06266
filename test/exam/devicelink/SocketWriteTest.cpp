// The link's packet write: what the kernel does not take at once must follow
// through the socket's own buffer, in order and only once.
#include "devicelink/link/SocketWrite.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPatienceMs = 10000;

struct WriteCase {
    const char* name;
    int size;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class SocketWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SocketWriteTest, EveryByteArrivesOnceInOrder) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket near;
    near.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(near.waitForConnected(kPatienceMs));
    ASSERT_TRUE(server.waitForNewConnection(kPatienceMs));
    std::unique_ptr<QTcpSocket> far(server.nextPendingConnection());
    ASSERT_TRUE(far);

    QByteArray bytes(GetParam().size, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    writeAndFlush(near, bytes.constData(), bytes.size());
    // The far end reads only now, so a large write has filled the kernel's
    // buffers and left the rest to the socket.
    QByteArray got;
    const QDeadlineTimer patience(kPatienceMs);
    while (got.size() < bytes.size() && !patience.hasExpired()) {
        if (near.bytesToWrite() > 0) near.waitForBytesWritten(10);
        if (far->waitForReadyRead(10)) got += far->readAll();
    }
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(near.bytesToWrite(), 0);
}

INSTANTIATE_TEST_SUITE_P(Link, SocketWriteTest,
                         ::testing::Values(WriteCase{"OnePacket", 36},
                                           WriteCase{"MoreThanTheKernelTakesAtOnce", 16 * 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
