// The link thread's pause on its command socket: what ends it (data, the
// peer closing, a wake-up from another thread, one kept from before, the
// deadline), what the socket holds afterwards, and that no wake-up is lost
// when it comes just as the pause begins or ends.
#include "devicelink/link/LinkWaiter.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kPatienceMs = 10000;

// A connected pair on loopback: `near` is the link's socket, `far` the peer.
class WaiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        near.connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(near.waitForConnected(kPatienceMs));
        ASSERT_TRUE(server.waitForNewConnection(kPatienceMs));
        far.reset(server.nextPendingConnection());
        ASSERT_TRUE(far);
        waiter.attach();
    }
    void TearDown() override { waiter.detach(); }

    void peerWrites(const QByteArray& bytes) {
        far->write(bytes);
        ASSERT_TRUE(far->waitForBytesWritten(kPatienceMs));
    }
    // Until the kernel holds something for `near`, without any event round.
    void awaitKernelBytes() {
        pollfd ready{static_cast<int>(near.socketDescriptor()), POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, kPatienceMs), 1);
    }

    QTcpServer server;
    QTcpSocket near;
    std::unique_ptr<QTcpSocket> far;
    LinkWaiter waiter;
};

enum class Event { data, peerCloses, wakeDuring, wakeBefore, nothing };

struct EndCase {
    const char* name;
    Event event;
    bool endedEarly;  // true: before the deadline, with waitOnSocket true
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class WaitEndTest : public WaiterTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WaitEndTest, EndsOnWhatItWaitsFor) {
    const EndCase& c = GetParam();
    const QByteArray bytes(40, '\x5e');
    std::thread waker;
    switch (c.event) {
    case Event::data: peerWrites(bytes); break;
    case Event::peerCloses:
        far->disconnectFromHost();
        far->close();
        break;
    case Event::wakeBefore: waiter.wake(); break;
    case Event::wakeDuring:
        waker = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            waiter.wake();
        });
        break;
    case Event::nothing: break;
    }
    const int deadlineMs = c.endedEarly ? kPatienceMs : 50;
    QElapsedTimer clock;
    clock.start();
    const bool ended = waiter.waitOnSocket(near, QDeadlineTimer(deadlineMs, Qt::PreciseTimer), [this] {
        return near.bytesAvailable() > 0 || near.state() != QAbstractSocket::ConnectedState;
    });
    const qint64 elapsed = clock.elapsed();
    if (waker.joinable()) waker.join();

    EXPECT_EQ(ended, c.endedEarly);
    if (c.endedEarly) {
        EXPECT_LT(elapsed, deadlineMs);
    } else {
        EXPECT_GE(elapsed, deadlineMs);
    }
    switch (c.event) {
    case Event::data: EXPECT_EQ(near.readAll(), bytes); break;
    case Event::peerCloses: EXPECT_EQ(near.state(), QAbstractSocket::UnconnectedState); break;
    default: EXPECT_EQ(near.bytesAvailable(), 0); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Waiter, WaitEndTest,
                         ::testing::Values(EndCase{"DataFromThePeer", Event::data, true},
                                           EndCase{"PeerClosing", Event::peerCloses, true},
                                           EndCase{"WakeFromAnotherThread", Event::wakeDuring, true},
                                           EndCase{"WakeKeptFromBefore", Event::wakeBefore, true},
                                           EndCase{"DeadlineWithNothingElse", Event::nothing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaiterTest, PullTakesWhatTheKernelHoldsWithoutAnEventRound) {
    const QByteArray bytes(64, '\x1a');
    peerWrites(bytes);
    awaitKernelBytes();
    ASSERT_EQ(near.bytesAvailable(), 0);
    waiter.pullAvailable(near);
    EXPECT_EQ(near.readAll(), bytes);
    // Nothing more: the pull returns at once and leaves the socket as it is.
    waiter.pullAvailable(near);
    EXPECT_EQ(near.bytesAvailable(), 0);
    EXPECT_EQ(near.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(near.error(), QAbstractSocket::UnknownSocketError);
}

TEST_F(WaiterTest, SocketNotConnectedStillWakes) {
    QTcpSocket unconnected;
    std::thread waker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        waiter.wake();
    });
    const bool ended =
        waiter.waitOnSocket(unconnected, QDeadlineTimer(kPatienceMs, Qt::PreciseTimer), [] { return false; });
    waker.join();
    EXPECT_TRUE(ended);
}

// Wake-ups from another thread at every moment of the pause: each round's
// wake-up must end that round's wait, however it falls against the switch
// between the kinds of wait (on the descriptor while the socket is
// connected, in the dispatcher while it is not).
TEST_F(WaiterTest, NoWakeIsLost) {
    constexpr int kRounds = 300;
    constexpr int kLostAfterMs = 2000;
    QTcpSocket unconnected;
    const struct {
        const char* kind;
        QTcpSocket* socket;
    } waits[] = {{"on the descriptor", &near}, {"in the dispatcher", &unconnected}};
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.kind);
        std::atomic<int> armed{0};
        std::atomic<bool> stop{false};
        std::thread waker([&] {
            int done = 0;
            while (!stop.load()) {
                const int round = armed.load();
                if (round == done) {
                    std::this_thread::yield();
                    continue;
                }
                for (int spin = 0; spin < (round * 37) % 2000; ++spin) {
                    std::atomic_signal_fence(std::memory_order_seq_cst);
                }
                waiter.wake();
                done = round;
            }
        });
        // A wake-up that the wait did not hear leaves it to run to its
        // deadline, where the kept wake-up is found all the same.
        int lost = 0;
        for (int round = 1; round <= kRounds; ++round) {
            armed.store(round);
            const QDeadlineTimer deadline(kLostAfterMs, Qt::PreciseTimer);
            if (!waiter.waitOnSocket(*wait.socket, deadline, [] { return false; }) || deadline.hasExpired()) {
                ++lost;
                break;
            }
        }
        stop.store(true);
        waker.join();
        EXPECT_EQ(lost, 0);
    }
}

}  // namespace
