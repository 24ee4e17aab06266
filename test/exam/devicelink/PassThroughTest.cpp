// The pass-through server: packets from the outside peer.
#include "LinkFixture.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpSocket>

using namespace linktest;

namespace {

QByteArray packet(int command, const QByteArray& payload = QByteArray()) {
    const ComPacket p(command, payload.constData(), static_cast<quint32>(payload.size()));
    return QByteArray(p.getPacket(), static_cast<int>(p.getPacketSize()));
}

// The tests look for these texts as the link writes them, so a change of wording there has to be
// made here too. The debug text is the log text with a line break and a space in front and " \n
// \r" behind.
const QString kFaulty =
    QStringLiteral("readRecvDataExam: Beim Daten-Empfang vom PC, ist ein Fehlerhaftes Paket empfangen wurden");
const QString kFaultyDebug =
    QStringLiteral("\n readRecvDataExam: Beim Daten-Empfang vom PC, ist ein Fehlerhaftes Paket empfangen wurden \n \r");

// Runs a link with its pass-through server and lets plain sockets play the outside peer. A
// shutdown packet travels from the server through `shutdownRequested` to the window stub, which
// counts it in `closes`. `link` is declared after `window` and `reports`, so it is destroyed while
// the objects its signals reach still exist.
class PassThroughTest : public ::testing::Test {
protected:
    void SetUp() override { createLink(linkwire::kIncompleteTimeoutMs); }

    // May be called again within a test to replace the link from SetUp with one that has another
    // time-out. Port 0 lets the system pick a free port, which `passThroughPort()` then tells the
    // peers.
    void createLink(int incompleteTimeoutMs) {
        LinkEndpoints endpoints;
        endpoints.passThroughPort = 0;
        LinkTiming timing;
        timing.incompleteTimeoutMs = incompleteTimeoutMs;
        // The old link must go first: assignment alone would destroy it only after the new one had
        // been built, and both would exist for a while.
        link.reset();
        link = std::make_unique<ZentraCom>(&window, true, QStringLiteral("127.0.0.1"), 1, endpoints, timing);
        QObject::connect(link.get(), &ZentraCom::shutdownRequested, &window, &MainWindowStub::closeApp);
        reports.attach(*link);
        // Copies the log at the moment of closing, so a test can tell what was logged before the
        // close from what came after.
        window.onClose = [this] { linesAtClose.append(reports.log.lines()); };
    }

    std::unique_ptr<QTcpSocket> connectPeer() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, link->passThroughPort());
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(socket->waitForConnected(kPatience));
        return socket;
    }

    // A failed assertion ends only this helper; the calling test goes on.
    void write(QTcpSocket& socket, const QByteArray& bytes) {
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(kPatience));
    }

    DebugCapture debug;
    MainWindowStub window;
    LinkReports reports;
    std::unique_ptr<ZentraCom> link;
    QList<QStringList> linesAtClose;
};

TEST_F(PassThroughTest, PingAndShutdownInOneWrite) {
    auto peer = connectPeer();
    // Two packets without payload make 2 x 32 = 64 bytes, the count expected in the first log
    // line.
    write(*peer, packet(ComCommand::PING) + packet(ComCommand::SHUTDOWN_SYSTEM));
    ASSERT_TRUE(eventually([this] { return window.closes == 1; }));
    const QStringList expected = {QStringLiteral("readRecvDataExam - Daten empfangen: 64 --> Auswertung..."),
                                  QStringLiteral("readRecvDataExam - Pakete empfangen: 2"),
                                  QStringLiteral("Command::default")};
    ASSERT_EQ(linesAtClose.size(), 1);
    EXPECT_EQ(linesAtClose[0], expected);  // the PING is logged before the program closes
    EXPECT_TRUE(debug.lines().lines().contains(QStringLiteral("Command::default \r")));
}

TEST_F(PassThroughTest, TwentyBytesAreNotAPacket) {
    auto peer = connectPeer();
    write(*peer, QByteArray(20, 'x'));
    ASSERT_TRUE(eventually(
        [this] { return reports.log.count(QStringLiteral("readRecvDataExam - Pakete empfangen: 0")) == 1; }));
    EXPECT_TRUE(
        debug.lines().lines().contains(QStringLiteral("ZentraCom::readRecvDataExam()  - - bytes not available \r")));
    // The count of 0 is the last line: an incomplete packet is not followed by a report of a
    // faulty one.
    EXPECT_EQ(reports.log.lines().last(), QStringLiteral("readRecvDataExam - Pakete empfangen: 0"));
    EXPECT_EQ(window.closes, 0);
}

struct StreamCase {
    const char* name;
    std::vector<QByteArray> writes;
    int pauseMs;  // between the writes
    int incompleteTimeoutMs;
    // From here on the expected totals over all writes of the case.
    int closes;
    int faulty;
    int defaults;  // "Command::default"
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class PassThroughStreamTest : public PassThroughTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(PassThroughStreamTest, HandlesCompletePacketsAsTheyArrive) {
    const StreamCase& c = GetParam();
    // Replaces the link from SetUp, as the incomplete time-out is given at construction.
    createLink(c.incompleteTimeoutMs);
    auto peer = connectPeer();
    int bytes = 0;
    for (const QByteArray& w : c.writes) {
        write(*peer, w);
        bytes += static_cast<int>(w.size());
        // Each write is read before the next one is made.
        ASSERT_TRUE(eventually([&] {
            // One write may arrive in several reads, so the counts of all read lines are added up
            // and compared with all bytes written so far. Without this wait TCP could join two
            // writes, and a split case would no longer be split.
            int read = 0;
            for (const QString& line : reports.log.lines()) {
                if (line.startsWith(QStringLiteral("readRecvDataExam - Daten empfangen: "))) {
                    // Split at spaces, the line has "readRecvDataExam", "-", "Daten" and
                    // "empfangen:" as fields 0 to 3 and the byte count as field 4.
                    read += line.section(' ', 4, 4).toInt();
                }
            }
            return read >= bytes;
        }));
        if (c.pauseMs) QThread::msleep(static_cast<unsigned long>(c.pauseMs));
    }
    // With `>=` a surplus close also ends the wait; the exact comparison after one more event
    // round then catches it.
    ASSERT_TRUE(eventually([&] { return window.closes >= c.closes; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.closes, c.closes);
    EXPECT_EQ(reports.log.count(kFaulty), c.faulty);
    EXPECT_EQ(debug.lines().count(kFaultyDebug), c.faulty);
    EXPECT_EQ(reports.log.count(QStringLiteral("Command::default")), c.defaults);
    EXPECT_EQ(debug.lines().count(QStringLiteral("Command::default \r")), c.defaults);
}

const QByteArray kShutdown = packet(ComCommand::SHUTDOWN_SYSTEM, "12345");
constexpr int kKeep = 60000;  // incomplete bytes are kept for the whole test

// 300 pings are 9600 bytes. With the shutdown behind them, 300 defaults and one close show that no
// packet is lost or counted twice on the way.
QByteArray manyPings(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes += packet(ComCommand::PING);
    return bytes;
}

// 5000 is above the largest payload. If only this header were dropped, the filler bytes behind it
// would be taken for further packets and the faulty count would not stay at 1.
QByteArray oversizedHeader() {
    QByteArray h = packet(ComCommand::SHUTDOWN_SYSTEM);
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(h.data()) + 28, 5000);
    return h;
}

// `kKeep` stops a slow machine from timing out a half packet between two writes. Only the stale
// case wants that: it pauses 400 ms with a time-out of 100 ms, and its expected 0 faulty packets
// show that old bytes are dropped without a report.
INSTANTIATE_TEST_SUITE_P(
    Streams, PassThroughStreamTest,
    ::testing::Values(
        StreamCase{"HeaderSplitOverTwoWrites", {kShutdown.left(20), kShutdown.mid(20)}, 0, kKeep, 1, 0, 0},
        StreamCase{"PayloadSplitOverTwoWrites", {kShutdown.left(34), kShutdown.mid(34)}, 0, kKeep, 1, 0, 0},
        StreamCase{"WrongLeadIn", {QByteArray(32, '\0') + packet(ComCommand::PING)}, 0, kKeep, 0, 1, 1},
        StreamCase{
            "OversizedLengthDropsTheBuffer", {oversizedHeader() + QByteArray(100, 'x'), kShutdown}, 0, kKeep, 1, 1, 0},
        StreamCase{"StaleBytesAreDropped", {kShutdown.left(20), kShutdown}, 400, 100, 1, 0, 0},
        StreamCase{"MoreThanOneReadsWorth", {manyPings(300) + kShutdown}, 0, kKeep, 1, 0, 300}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(PassThroughTest, OnlyTheNewestConnectionIsRead) {
    auto first = connectPeer();
    auto second = connectPeer();
    // A peer counts as connected as soon as the system has completed the connection, which can be
    // before the server has accepted it. Without this wait the first connection could still be the
    // newest when its packet is read.
    ASSERT_TRUE(eventually([&] { return link->findChildren<QTcpSocket*>().size() >= 2; }));
    write(*first, kShutdown);
    // Gives the first peer's bytes time to arrive, so that the zero below means ignored and not
    // merely late.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.closes, 0);
    write(*second, kShutdown);
    ASSERT_TRUE(eventually([this] { return window.closes == 1; }));
}

TEST_F(PassThroughTest, ListensOnLoopbackOnly) {
    QHostAddress outside;
    // Takes the last IPv4 address found that is not loopback; a machine without one skips the
    // test.
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) outside = a;
    }
    if (outside.isNull()) GTEST_SKIP() << "no address outside loopback";
    QTcpSocket socket;
    // Straight to the address: a look-up of the system's proxy would only
    // bring in Qt's proxy thread, whose hand-off TSan cannot see.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(outside, link->passThroughPort());
    EXPECT_FALSE(socket.waitForConnected(kPatience));
}

TEST_F(PassThroughTest, ShutdownWithoutCloseSlotIsReported) {
    // This parent has no `closeApp()` and nothing is connected to `shutdownRequested`, so the
    // request has nowhere to go and must show up in the debug output. The fixture's own link runs
    // beside this one, which port 0 makes possible.
    QObject plainParent;
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    ZentraCom orphan(&plainParent, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, orphan.passThroughPort());
    ASSERT_TRUE(socket.waitForConnected(kPatience));
    write(socket, kShutdown);
    EXPECT_TRUE(eventually(
        [&] { return debug.lines().contains(QStringLiteral("closeApp() of the main window not reachable")); }));
}

}  // namespace
