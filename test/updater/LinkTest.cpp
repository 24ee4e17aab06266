// The PC link's state machine against a scripted device on a
// pseudo-terminal: the connection, the answer words in their pieces,
// repeats, failures, silence, a pulled cable and the watchdog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "linkwire/CommandWords.h"
#include "LinkHarness.h"
#include "ScriptedDevice.h"
#include "linkwire/SubCommandWords.h"

using namespace updatertest;
using pcupdater::ZentraCom;
namespace command = linkwire::command;
namespace sub = linkwire::subcommand;

namespace {

// Drives a ZentraCom link through a LinkHarness against a ScriptedDevice, whose reply function
// decides for each received packet what goes back. A typical test picks a script, opens the link,
// queues requests with sendDataAbort or getDeviceVersion, and then compares the packets at the
// device with the link's state, log and recorded signals. The link works in a thread of its own,
// so results are awaited with eventually or waitForPackets before they are compared, and
// staysQuiet shows that nothing more is sent.
bool isSub(const Received& r, int subcommand) { return r.hasSub && r.sub == sub::word(subcommand); }

int countSub(const std::vector<Received>& packets, int subcommand) {
    int n = 0;
    for (const Received& r : packets) n += isSub(r, subcommand) ? 1 : 0;
    return n;
}

TEST(PcLink, FirstPacketsAfterConnectingAreTheAbortThenTheVersionRequest) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    const auto packets = device.received();
    // The loop below indexes two packets, so fewer must end the test here.
    ASSERT_GE(packets.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packets[i].command, "DATA_TRANSFER");
        EXPECT_EQ(packets[i].number, 0);
        // A packet without data is two headers of 32 bytes: the command's own, and the
        // sub-packet's as its payload, 64 in all.
        EXPECT_EQ(packets[i].payload.size(), 32u);
        EXPECT_EQ(packets[i].bytes.size(), 64u);
        EXPECT_TRUE(packets[i].subPayload.empty());
    }
    EXPECT_TRUE(isSub(packets[0], sub::SET_ABORT));
    EXPECT_TRUE(isSub(packets[1], sub::GET_DEVINFO));
    // SET_DEVINFO "a~b~c~d~": four items, the empty last one removed.
    EXPECT_EQ(h.link().getDeviceInfoList(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(h.link().devInfoWasRequested());
    EXPECT_EQ(h.recorder().devicesFound(), 1);
    // The link's thread may still be finishing the last exchange when connect() returns, so idle
    // is awaited and not read once.
    EXPECT_TRUE(eventually([&] { return h.link().state() == ZentraCom::State::idle; }));
    EXPECT_FALSE(h.link().isTransferActive());
}

// One way of cutting the answers to a packet. The name becomes part of the test's name, where
// googletest takes only letters, digits and underscores.
struct AnswerCase {
    const char* name;
    std::function<Reply(const Received&)> reply;
};

// googletest finds this by argument lookup; without it a failing case would be shown as the raw
// bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class PcLinkAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Outside a transfer every packet is finished by its RE_SUCCESS, however the
// answers are cut, and the next one follows.
TEST_P(PcLinkAnswers, EachPacketIsFinishedAndTheNextSent) {
    const auto reply = GetParam().reply;
    ScriptedDevice device([reply](const Received& r, int) { return reply(r); });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    // Three packets are queued at once, so the second and third can only go out when the one
    // before them has been finished.
    for (int i = 0; i < 3; ++i) h.link().sendDataAbort();
    ASSERT_TRUE(device.waitForPackets(3));
    EXPECT_TRUE(eventually([&] {
        // Counting the log line and the state together waits for the third packet's end, and not
        // for an idle moment between two packets.
        return h.log().count(QStringLiteral("Befehl ausgeführt ---")) == 3 &&
               h.link().state() == ZentraCom::State::idle;
    }));
    // A late repeat would arrive in this pause; only after it does a count of 3 mean that each
    // packet was sent once.
    EXPECT_TRUE(device.staysQuiet(200));
    EXPECT_EQ(device.count(), 3u);
    EXPECT_EQ(h.link().queuedPackets(), 0);
    EXPECT_FALSE(h.log().contains(QStringLiteral("USB - TimeOut")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PcLinkAnswers,
    ::testing::Values(AnswerCase{"ReceivedAndSuccessInOneWrite", receivedThenSuccess},
                      AnswerCase{"ReceivedAndSuccessInTwoWrites", receivedThenSuccessApart},
                      AnswerCase{"SuccessHeaderSplit8And24", headerSplit},
                      AnswerCase{"ReceivedCarryingSuccess",
                                 [](const Received& r) {
                                     // The RE_SUCCESS is the payload of the RE_RECEIVED, so it has
                                     // to be found inside the other packet and not behind it.
                                     return Reply{{linkPacket(command::RE_RECEIVED, r.number,
                                                              linkPacket(command::RE_SUCCESS, r.number))}};
                                 }},
                      AnswerCase{"NoiseBeforeTheAnswers",
                                 [](const Received& r) {
                                     // The noise shares a write with RE_RECEIVED, so the start of
                                     // the packet has to be searched for in the middle of what was
                                     // read.
                                     return Reply{
                                         {concat({text("garbage"), linkPacket(command::RE_RECEIVED, r.number)})},
                                         {linkPacket(command::RE_SUCCESS, r.number), 10}};
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcLink, OneSyntaxErrorIsAnsweredByExactlyOneResend) {
    ScriptedDevice device([](const Received& r, int index) {
        // The index counts received packets from 0: the first is refused, its repeat gets the
        // normal answers.
        return index == 0 ? answerWith(command::RE_SYNTAX_ERROR, r) : receivedThenSuccess(r);
    });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    h.link().sendDataAbort();
    ASSERT_TRUE(device.waitForPackets(2));
    EXPECT_TRUE(device.staysQuiet(300));
    const auto packets = device.received();
    ASSERT_EQ(packets.size(), 2u);
    // The repeat is the same packet byte for byte, its number included, and not a newly built one.
    EXPECT_EQ(packets[0].bytes, packets[1].bytes);
    EXPECT_EQ(h.link().state(), ZentraCom::State::idle);
}

TEST(PcLink, TwoSyntaxErrorsPutTheLinkIntoFailureUntilTheWatchdogChecksTheConnection) {
    ScriptedDevice device([](const Received& r, int index) {
        // Packets 0 and 1, the original and its one repeat, are refused; packet 2, sent after the
        // watchdog's check, is accepted.
        return index < 2 ? answerWith(command::RE_SYNTAX_ERROR, r) : receivedThenSuccess(r);
    });
    auto options = testOptions();
    // The watchdog's time has to leave room for the count of 2 checked below: once it runs out,
    // the third packet follows.
    options.watchdogMs = 600;
    LinkHarness h(device.path(), options);
    ASSERT_TRUE(h.open());
    h.link().sendDataAbort();
    ASSERT_TRUE(device.waitForPackets(2));
    // The recorder keeps the states passed through, so a failure state that was soon left again is
    // still found.
    EXPECT_TRUE(eventually([&] { return h.recorder().states().contains(ZentraCom::State::failure); }));
    EXPECT_EQ(device.count(), 2u);
    // The watchdog's connection check reopens the device and sends the
    // packet once more.
    ASSERT_TRUE(device.waitForPackets(3, 5000));
    EXPECT_TRUE(eventually([&] { return h.link().state() == ZentraCom::State::idle; }));
    const auto packets = device.received();
    EXPECT_EQ(packets[2].bytes, packets[0].bytes);
    EXPECT_TRUE(device.staysQuiet(300));
    EXPECT_EQ(device.count(), 3u);
}

TEST(PcLink, NothingIsWrittenAfterRefail) {
    ScriptedDevice device([](const Received& r, int) {
        // Both answers are one write, so the refusal is there as soon as the receipt has been
        // read.
        return Reply{{concat({linkPacket(command::RE_RECEIVED, r.number), linkPacket(command::RE_FAIL, r.number)})}};
    });
    LinkHarness h(device.path());
    // The loop is not running yet, so all three packets are in the queue before the first one is
    // sent. The refusal then meets two waiting packets.
    ASSERT_TRUE(h.open(false));
    for (int i = 0; i < 3; ++i) h.link().sendDataAbort();
    h.link().start();
    ASSERT_TRUE(device.waitForPackets(1));
    EXPECT_TRUE(device.staysQuiet(500));
    EXPECT_EQ(device.count(), 1u);
    // Three were queued and one was sent; none left means that the refusal also dropped the other
    // two.
    EXPECT_EQ(h.link().queuedPackets(), 0);
    // Refused while its answer was awaited: only logged.
    EXPECT_TRUE(eventually([&] { return h.log().contains(QStringLiteral("RE_FAIL: Datentransfer")); }));
    EXPECT_TRUE(h.recorder().devInfoTexts().isEmpty());
}

// The window closing just as the device refuses a packet: the reset after
// the refusal must not take back the exit it asked for, or the window waits
// for the link's thread for ever.
TEST(PcLink, AnExitAskedForDuringARefusalEndsTheLoop) {
    ScriptedDevice device([](const Received& r, int) {
        return Reply{{concat({linkPacket(command::RE_RECEIVED, r.number), linkPacket(command::RE_FAIL, r.number)})}};
    });
    LinkHarness h(device.path());
    // The hook asks for the exit from within the handling of the refusal, at its log line and thus
    // before the reset that follows. It is set before start(), so the line cannot be logged
    // without it.
    h.log().onLine = [&h](const QString& line) {
        if (line.startsWith(QStringLiteral("RE_FAIL:"))) h.link().setExitCmd();
    };
    ASSERT_TRUE(h.open(false));
    h.link().sendDataAbort();
    h.link().start();
    // The wait has a limit, so an exit that got lost fails the test and does not hang it.
    EXPECT_TRUE(h.link().wait(QDeadlineTimer(5000)));
    EXPECT_EQ(h.log().count(QStringLiteral("ZENTRACOM - CLOSED")), 1);
}

TEST(PcLink, SilencePastTheReadTimeOutReopensThenGivesUp) {
    ScriptedDevice device;
    // A silent device still takes and records packets but answers none, which is why
    // waitForPackets works below.
    device.setSilent(true);
    auto options = testOptions();
    // The pause of 1500 ms further down has to stay shorter than this time-out, with room for a
    // slow machine.
    options.readTimeoutMs = 2000;
    LinkHarness h(device.path(), options);
    ASSERT_TRUE(h.open());
    h.link().sendDataAbort();
    ASSERT_TRUE(device.waitForPackets(1));
    // Within the read's 2 s nothing happens.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(h.log().contains(QStringLiteral("USB - TimeOut")));
    // After it the device is reopened and read once more in the background;
    // when that brings nothing either, the connection check runs and the
    // link ends with the failure text.
    ASSERT_TRUE(h.link().wait(10000));
    // One time-out comes from the first read and one from the background read after the reopen;
    // the connection check may add more.
    EXPECT_GE(h.log().count(QStringLiteral("=======> USB - TimeOut <========")), 2);
    EXPECT_TRUE(h.log().contains(QStringLiteral("===> Keine Daten Empfangen <===")));
    EXPECT_EQ(
        h.recorder().infoToMainTexts().last(),
        QStringLiteral("Verbindung mit dem Sehtestgerät fehlgeschlagen!\nGerät neustarten und nochmal versuchen..."));
    // Reopening and reading again did not send the packet a second time.
    EXPECT_EQ(device.count(), 1u);
}

TEST(PcLink, PulledCableEndsTheLoopWithTheFailureText) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    // Silenced only after connecting, so that the next packet is still waiting for its answer when
    // the cable is pulled.
    device.setSilent(true);
    h.link().sendDataAbort();
    // Connecting already sent two packets, the abort and the version request; the third is the
    // abort queued here.
    ASSERT_TRUE(device.waitForPackets(3));
    device.hangUp();
    ASSERT_TRUE(h.link().wait(10000));
    EXPECT_FALSE(h.link().isLoopRunning());
    const QStringList texts = h.recorder().infoToMainTexts();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Verbindung mit dem Sehtestgerät fehlgeschlagen!\n"
                                      "Gerät wurde nicht gefunden, bitte Gerät neustarten...")))
        << texts.join(" | ").toStdString();
    // The text about the missing device comes from the failed reopen; the general one must come
    // after it, as it is what stays on the window.
    EXPECT_EQ(texts.last(), QStringLiteral("Verbindung mit dem Sehtestgerät fehlgeschlagen!\n"
                                           "Gerät neustarten und nochmal versuchen..."));
    EXPECT_TRUE(h.log().contains(QStringLiteral("ZENTRACOM - CLOSED \r")));
    // Connecting had set this flag; the end of the loop takes it back, so a later connection
    // starts without an old request.
    EXPECT_FALSE(h.link().devInfoWasRequested());
}

TEST(PcLink, DeviceNotFoundIsReportedAndChecked) {
    // The folder exists but the name in it does not, so the open fails on any machine whatever
    // devices it has.
    testsupport::TempDir nowhere("pclink-missing");
    LinkHarness h(nowhere.file("no-tty"));
    EXPECT_FALSE(h.open());
    // Once for the open, once for the connection check's own reopen, which
    // does not start another check.
    EXPECT_EQ(h.recorder().reconnectTexts(),
              QStringList(2, QStringLiteral("Das Sehtestgerät wurde nicht gefunden!\n")));
    EXPECT_EQ(h.recorder().infoToMain().size(), 1);
    EXPECT_EQ(h.link().state(), ZentraCom::State::start);
}

TEST(PcLink, TooFewDeviceItemsAreAskedForThreeTimesMoreThenGivenUp) {
    // Three items, one fewer than the four that connecting accepts.
    ScriptedDevice device(plinthLike("a~b~c~"));
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    h.link().sendDataAbort();
    h.link().getDeviceVersion();
    // The first request and three more make 4. The pause after it shows that a fifth does not
    // follow.
    EXPECT_TRUE(eventually([&] { return countSub(device.received(), sub::GET_DEVINFO) == 4; }));
    EXPECT_TRUE(device.staysQuiet(600));
    EXPECT_EQ(countSub(device.received(), sub::GET_DEVINFO), 4);
    EXPECT_EQ(h.recorder().devicesFound(), 0);
    // The short list is still kept and can be read, but the device is not reported as found and
    // the window gets no text.
    EXPECT_EQ(h.link().getDeviceInfoList(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(h.recorder().devInfoTexts().isEmpty());
}

TEST(PcLink, DataFromTheDeviceWithoutATransferIsIgnored) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    // The script is changed only after connecting, so the device information it sends answers no
    // request. Its five items would show in the list if they were taken.
    device.setScript([](const Received& r, int) {
        return Reply{{concat(
            {linkPacket(command::RE_RECEIVED, r.number), dataTransfer(sub::SET_DEVINFO, 0, text("v~w~x~y~z~"))})}};
    });
    h.link().sendDataAbort();
    // The log line is awaited first: before it, the unchanged list would only prove that the
    // packet had not been read yet.
    EXPECT_TRUE(eventually([&] { return h.log().contains(QStringLiteral("DATA_TRANSFER ignored")); }));
    EXPECT_EQ(h.link().getDeviceInfoList(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(h.recorder().devicesFound(), 1);
}

// A DATA_TRANSFER payload that holds no whole sub-packet is refused before
// anything is allocated for what it announces, and the link goes on
// reading: the valid device information that follows is taken.
struct RefusedCase {
    // A payload for the outer DATA_TRANSFER packet, which itself is well formed; only the
    // sub-packet inside is broken.
    const char* name;
    Bytes payload;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PcLinkRefusedSubPacket : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PcLinkRefusedSubPacket, IsRefusedAndTheValidOneAfterItIsTaken) {
    const Bytes refused = GetParam().payload;
    ScriptedDevice device([refused](const Received& r, int) {
        Reply reply = receivedThenSuccess(r);
        // Other packets get plain answers, so the broken payload comes only once the link expects
        // device information.
        if (!isSub(r, sub::GET_DEVINFO)) return reply;
        // The broken packet goes out ahead of the valid one, as an entry of its own, so the link
        // has to get past it to reach the good data.
        reply.push_back({linkPacket(command::DATA_TRANSFER, 0, refused), 5});
        reply.push_back({dataTransfer(sub::SET_DEVINFO, 0, text("a~b~c~d~")), 50});
        return reply;
    });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    h.link().getDeviceVersion();
    ASSERT_TRUE(eventually([&] { return h.recorder().devicesFound() == 1; }))
        << h.log().lines().join("\n").toStdString();
    // Exactly one refusal: the bytes of the broken packet are not taken for the start of further
    // packets.
    EXPECT_EQ(h.log().count(QStringLiteral("DATA_TRANSFER refused: no sub-packet in")), 1);
    EXPECT_EQ(h.link().getDeviceInfoList(), (QStringList{"a", "b", "c", "d"}));
    // The valid information was taken as the answer to the first request; the refusal did not
    // cause another one.
    EXPECT_EQ(countSub(device.received(), sub::GET_DEVINFO), 1);
    EXPECT_FALSE(h.log().contains(QStringLiteral("USB - TimeOut")));
}

INSTANTIATE_TEST_SUITE_P(Cases, PcLinkRefusedSubPacket,
                         ::testing::Values(RefusedCase{"ShorterThanAHeader", Bytes(20, 'x')},
                                           RefusedCase{"Empty", Bytes()},
                                           RefusedCase{"LongerThanItsPayload",
                                                       [] {
                                                           // Starts as a valid sub-packet with 8 bytes of data.
                                                           // The length in the last four bytes of its 32-byte
                                                           // header is then overwritten, so it announces
                                                           // 1000000 bytes where 8 follow.
                                                           Bytes s = subPacket(sub::SET_DEVINFO, 0, text("a~b~c~d~"));
                                                           linkwire::writeU32(s.data() + 28, 1000000);
                                                           return s;
                                                       }()}),
                         [](const auto& info) { return std::string(info.param.name); });

// RE_RECEIVED before every RE_SYNTAX_ERROR (a word the controller does not
// know): each packet is repeated twice at most, then given up, and the
// queue moves on.
TEST(PcLink, ReceivedThenSyntaxErrorGivesEachPacketUpAfterTwoRepeats) {
    ScriptedDevice device([](const Received& r, int) {
        // A syntax error alone leads to failure after one repeat; with RE_RECEIVED before it the
        // packet gets two repeats and the link does not fail.
        return Reply{
            {concat({linkPacket(command::RE_RECEIVED, r.number), linkPacket(command::RE_SYNTAX_ERROR, r.number)})}};
    });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    h.link().sendDataAbort();
    h.link().getDeviceVersion();
    // Two packets, each sent once and repeated twice, make 6.
    ASSERT_TRUE(device.waitForPackets(6));
    EXPECT_TRUE(device.staysQuiet(500));
    const auto packets = device.received();
    ASSERT_EQ(packets.size(), 6u);
    EXPECT_EQ(countSub(packets, sub::SET_ABORT), 3);
    EXPECT_EQ(countSub(packets, sub::GET_DEVINFO), 3);
    // The abort uses up its three attempts before the version request is sent for the first time;
    // repeats of the two never mix.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(isSub(packets[i], sub::SET_ABORT)) << i;
    // Logged once for each packet given up.
    EXPECT_EQ(h.log().count(QStringLiteral("Paket nach 2 Wiederholungen aufgegeben")), 2);
    EXPECT_TRUE(eventually([&] { return h.link().state() == ZentraCom::State::idle; }));
    EXPECT_EQ(h.link().queuedPackets(), 0);
    EXPECT_EQ(h.recorder().devicesFound(), 0);
}

TEST(PcLink, UnknownDataPacketIsReportedAndTheLinkReset) {
    ScriptedDevice device([](const Received& r, int) {
        Reply reply = receivedThenSuccess(r);
        // GET_IMGLIST is a valid word, but not one the link takes as data from the device. The
        // single byte of its payload is the size expected in the log below.
        if (isSub(r, sub::GET_DEVINFO)) reply.push_back({dataTransfer(sub::GET_IMGLIST, 0, text("x")), 5});
        return reply;
    });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    h.link().getDeviceVersion();
    EXPECT_TRUE(eventually([&] { return !h.recorder().devInfoTexts().isEmpty(); }));
    EXPECT_EQ(
        h.recorder().devInfoTexts().first(),
        QStringLiteral("Bei der Kommunikation mit dem Sehtestgerät wurde ein\n unbekanntes Datenpaket empfangen!"));
    EXPECT_TRUE(h.log().contains(QStringLiteral("Command: 4")));
    EXPECT_TRUE(h.log().contains(QStringLiteral("Size: 1")));
    // The reset must leave the link usable: enabled again and idle, not closed.
    EXPECT_TRUE(eventually([&] { return h.link().isLinkEnabled() && h.link().state() == ZentraCom::State::idle; }));
}

// The connection check's countdown shows its progress and then puts back
// the status text the window last showed, from the link's own copy.
TEST(PcLink, ConnectionCheckCountdownRestoresTheStatusText) {
    std::atomic<int> versionRequests{0};
    ScriptedDevice device([&](const Received& r, int) {
        // The && counts version requests only. Request 1 belongs to connecting and succeeds, 2 and
        // 3 are refused and so bring on the connection check, and 4 gets the normal answer, which
        // makes the second device found.
        if (isSub(r, sub::GET_DEVINFO) && ++versionRequests >= 2 && versionRequests <= 3)
            return answerWith(command::RE_SYNTAX_ERROR, r);
        return plinthLike()(r, 0);
    });
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    // The link restores the text from this copy, so it has to be noted before the check begins.
    h.link().noteStatusText(QStringLiteral("Software Teil 1 von 2 wird aktualisiert, bitte warten..."));
    h.link().getDeviceVersion();
    EXPECT_TRUE(eventually([&] { return h.recorder().devicesFound() == 2; }));
    const QString check = QStringLiteral("Verbindungskontrolle, bitte warten... (");
    // The 0% text comes twice, then steps of 20 up to 80%; there is no 100%, the restored text
    // takes its place.
    EXPECT_EQ(h.recorder().middleTexts(),
              (QStringList{check + "0%)", check + "0%)", check + "20%)", check + "40%)", check + "60%)", check + "80%)",
                           QStringLiteral("Software Teil 1 von 2 wird aktualisiert, bitte warten...")}));
}

TEST(PcLink, TheWindowsDrainRunsInTheLinkThread) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    h.link().drainInput();
    EXPECT_TRUE(eventually([&] { return h.log().contains(QStringLiteral("USB: pending input drained")); }));
    // The drain was asked for from the test's thread, but its log line must come from the link's,
    // which does the reading; a second reader could take bytes from a packet half read.
    EXPECT_EQ(h.log().threadOf(QStringLiteral("USB: pending input drained")), &h.link());
}

TEST(PcLink, RestartingTheReaderDuringABackgroundReadIsSafe) {
    ScriptedDevice device;
    device.setSilent(true);
    auto options = testOptions();
    // Far longer than the test, so the background read is still waiting when the reader is
    // restarted.
    options.readTimeoutMs = 20000;
    LinkHarness h(device.path(), options);
    // Opened without the loop, so the only thread at the port is the reader started by hand.
    ASSERT_TRUE(h.open(false));
    h.link().usbReader()->start();
    // Gives the reader's thread time to get into its read.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    h.link().restartUsbReader();
    // The restart drops the port along with the old reader, so the link is offline until it is
    // opened again.
    EXPECT_EQ(h.link().state(), ZentraCom::State::offline);
    EXPECT_FALSE(h.link().usbReader()->hasPort());
    EXPECT_FALSE(h.link().isLinkEnabled());
}

TEST(PcLink, SendersOfADisabledLinkOnlyFinish) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    // The link was never opened. Each sender still reports its command as finished, so a caller
    // waiting for that signal goes on, but nothing is queued and no request is noted.
    h.link().getDeviceVersion();
    h.link().sendDataAbort();
    EXPECT_EQ(h.recorder().commandsFinished(), 2);
    EXPECT_EQ(h.link().queuedPackets(), 0);
    EXPECT_FALSE(h.link().devInfoWasRequested());
}

TEST(PcLink, SetExitCmdReturnsAtOnceAndTheLoopEndsAfterItsStep) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    // The call only asks for the exit; the thread's end is awaited separately, with a limit in
    // case the loop misses the request.
    EXPECT_TRUE(h.link().setExitCmd());
    EXPECT_TRUE(h.link().wait(5000));
    EXPECT_TRUE(h.log().contains(QStringLiteral("ZENTRACOM - CLOSED \r")));
}

TEST(PcLink, ClosingTheConnectionLeavesTheLinkOfflineAndDisabled) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.connect());
    h.link().closeConnection();
    // Checked without waiting: closeConnection() returns only after the link's thread has ended.
    EXPECT_FALSE(h.link().isRunning());
    EXPECT_EQ(h.link().state(), ZentraCom::State::offline);
    EXPECT_FALSE(h.link().isLinkEnabled());
    EXPECT_EQ(h.link().dataFolder(), QString());
    EXPECT_EQ(h.recorder().devInfoTexts().last(), QStringLiteral("Einen Moment bitte."));
}

}  // namespace
