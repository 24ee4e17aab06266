// The reader of the device's answers: a stream framer over the USB port.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include "linkwire/CommandWords.h"
#include "LogLines.h"
#include "PseudoTerminalEnd.h"
#include "ScriptedDevice.h"
#include "pcupdater/platform/TtyUsbPort.h"
#include "pcupdater/link/ZentraComUsbRead.h"

using namespace updatertest;
using pcupdater::LinkOptions;
using pcupdater::ZentraComUsbRead;
namespace command = linkwire::command;

namespace {

LinkOptions shortOptions() {
    LinkOptions o;
    o.readTimeoutMs = 300;
    o.drainTimeoutMs = 50;
    o.incompleteTimeoutMs = 200;
    return o;
}

struct ReaderRig {
    explicit ReaderRig(const LinkOptions& options = shortOptions()) : reader(options, log.sink()) {
        int error = 0;
        std::shared_ptr<pcupdater::platform::UsbPort> port =
            pcupdater::platform::TtyUsbPort::open(device.path(), error);
        if (port) reader.setPort(port);
    }
    void send(const Bytes& bytes) { device.send(bytes); }
    // The packets the link's receive step takes, up to the first that fails.
    std::vector<Bytes> packets(int max = 10) {
        std::vector<Bytes> out;
        for (int i = 0; i < max && reader.receivePacket(); ++i)
            out.emplace_back(reader.packetData(), reader.packetData() + reader.packetSize());
        return out;
    }
    testsupport::PseudoTerminalEnd device;
    LogLines log;
    ZentraComUsbRead reader;
};

std::string word(const Bytes& packet) { return std::string(reinterpret_cast<const char*>(packet.data()) + 8); }

TEST(Reader, TwoAnswersInOneWriteAreTwoPackets) {
    ReaderRig rig;
    rig.send(concat({linkPacket(command::RE_RECEIVED, 3), linkPacket(command::RE_SUCCESS, 3)}));
    const auto got = rig.packets(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(word(got[0]), "RE_RECEIVED");
    EXPECT_EQ(word(got[1]), "RE_SUCCESS");
}

struct PiecesCase {
    const char* name;
    std::vector<std::size_t> cuts;  // sizes of the pieces, the rest last
    std::size_t payload;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class ReaderPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(ReaderPieces, APacketInPiecesIsOnePacket) {
    const PiecesCase& c = GetParam();
    // The device's own time-outs: the pieces' pauses add up to well within
    // them, where a busy machine's late wake-ups could push them past the
    // shortened ones of the other tests, which this one does not test.
    ReaderRig rig{LinkOptions{}};
    Bytes payload(c.payload);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i);
    const Bytes packet = linkPacket(command::DATA_TRANSFER, 9, payload);
    std::thread writer([&] {
        std::size_t at = 0;
        for (const std::size_t cut : c.cuts) {
            rig.send(Bytes(packet.begin() + at, packet.begin() + at + cut));
            at += cut;
            // Within the packet's time-out altogether.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        rig.send(Bytes(packet.begin() + at, packet.end()));
    });
    const bool got = rig.reader.receivePacket();
    writer.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(Bytes(rig.reader.packetData(), rig.reader.packetData() + rig.reader.packetSize()), packet);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReaderPieces,
                         ::testing::Values(PiecesCase{"header8and24", {8}, 0},
                                           PiecesCase{"header1then31", {1}, 0},
                                           PiecesCase{"pieces256and76", {256}, 300},
                                           PiecesCase{"headerThenPayload", {32}, 1000},
                                           PiecesCase{"manySmall", {5, 5, 5, 5, 5, 5, 5, 100, 3}, 200}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Reader, ResynchronisesOnTheLeadIn) {
    ReaderRig rig;
    Bytes noise = {0x00, 0x1A, 0x2B, 0x99};
    noise.resize(40, 0x55);
    const Bytes bad = [] {
        Bytes b = linkPacket(command::RE_FAIL);
        b[0] = 0x1B;
        return b;
    }();
    rig.send(concat({noise, bad, linkPacket(command::RE_SUCCESS, 5)}));
    const auto got = rig.packets(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(word(got[0]), "RE_SUCCESS");
    EXPECT_TRUE(rig.log.contains(QStringLiteral("no lead-in")));
}

TEST(Reader, LengthAboveTheLimitIsRefusedAndTheNextPacketTaken) {
    ReaderRig rig;
    Bytes huge = linkPacket(command::RE_SUCCESS);
    linkwire::writeU32(huge.data() + 28, 1969);
    rig.send(concat({huge, linkPacket(command::RE_RECEIVED, 2)}));
    const auto got = rig.packets(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(word(got[0]), "RE_RECEIVED");
    EXPECT_TRUE(rig.log.contains(QStringLiteral("payload length 1969 above 1968 refused")));
}

TEST(Reader, AnIncompletePacketIsDroppedAfterItsTimeOut) {
    ReaderRig rig;
    const Bytes partial = linkPacket(command::DATA_TRANSFER, 1, Bytes(100, 7));
    rig.send(Bytes(partial.begin(), partial.begin() + 60));
    EXPECT_FALSE(rig.reader.receivePacket());
    EXPECT_TRUE(rig.reader.isTimeout());
    EXPECT_TRUE(rig.log.contains(QStringLiteral("incomplete packet of 60 bytes dropped")));
    // What comes next is a packet of its own, not the rest of the dropped one.
    rig.send(linkPacket(command::RE_SUCCESS, 4));
    const auto got = rig.packets(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(word(got[0]), "RE_SUCCESS");
}

TEST(Reader, TimeOutIsNoErrorAndTheNextReadClearsIt) {
    ReaderRig rig;
    EXPECT_FALSE(rig.reader.receivePacket());
    EXPECT_TRUE(rig.reader.isTimeout());
    EXPECT_FALSE(rig.reader.isError());
    EXPECT_FALSE(rig.reader.isPacketValid());
    EXPECT_TRUE(rig.log.contains(QStringLiteral("=======> USB - TimeOut <========")));
    rig.send(linkPacket(command::RE_SUCCESS));
    EXPECT_TRUE(rig.reader.receivePacket());
    EXPECT_FALSE(rig.reader.isTimeout());
    EXPECT_TRUE(rig.reader.isPacketValid());
    EXPECT_TRUE(rig.reader.lastReadOk());
    EXPECT_EQ(rig.reader.packetSize(), 32);
}

TEST(Reader, WithoutAPortAReadIsAnErrorNotATimeOut) {
    LogLines log;
    ZentraComUsbRead reader(shortOptions(), log.sink());
    EXPECT_FALSE(reader.readUsb());
    EXPECT_TRUE(reader.isError());
    EXPECT_FALSE(reader.isTimeout());
    EXPECT_FALSE(reader.receivePacket());
    EXPECT_TRUE(reader.isError());
    reader.clearInput();  // returns at once
}

TEST(Reader, AHangUpIsAnError) {
    ReaderRig rig;
    rig.device.hangUp();
    EXPECT_FALSE(rig.reader.receivePacket());
    EXPECT_TRUE(rig.reader.isError());
    EXPECT_FALSE(rig.reader.isTimeout());
}

TEST(Reader, DrainingDropsPendingInputAndWhatTheFramerHolds) {
    ReaderRig rig;
    const Bytes half = linkPacket(command::RE_SUCCESS);
    rig.send(concat({linkPacket(command::RE_FAIL), Bytes(half.begin(), half.begin() + 10)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rig.reader.clearInput();
    rig.send(linkPacket(command::RE_RECEIVED));
    const auto got = rig.packets(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(word(got[0]), "RE_RECEIVED");
}

TEST(Reader, APacketOfTheBackgroundReadIsTakenByTheNextReceive) {
    ReaderRig rig;
    rig.reader.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    rig.send(linkPacket(command::RE_SUCCESS, 77));
    ASSERT_TRUE(rig.reader.wait(5000));
    ASSERT_TRUE(rig.reader.receivePacket());
    EXPECT_EQ(linkwire::readU16(reinterpret_cast<const std::uint8_t*>(rig.reader.packetData()) + 6), 77);
}

TEST(Reader, CloseStopsABackgroundReadAtOnce) {
    LinkOptions options = shortOptions();
    options.readTimeoutMs = 20000;
    ReaderRig rig(options);
    rig.reader.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QElapsedTimer clock;
    clock.start();
    rig.reader.close();
    EXPECT_TRUE(rig.reader.wait(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(rig.reader.hasPort());
    EXPECT_TRUE(rig.log.contains(QStringLiteral("setExitCmd \r")));
}

TEST(Reader, DeletedWhileItsBackgroundReadWaits) {
    LinkOptions options = shortOptions();
    options.readTimeoutMs = 20000;
    auto rig = std::make_unique<ReaderRig>(options);
    rig->reader.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    rig.reset();  // wakes the read, waits for the thread, then goes
    SUCCEED();
}

}  // namespace
