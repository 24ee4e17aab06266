// The link thread against the scripted controller: answers, time-outs,
// failure, restart request and reconnection.
#include "LinkFixture.h"

#include <QElapsedTimer>

#include <chrono>
#include <tuple>

using namespace linktest;
using standin::Reaction;
using standin::Step;
using State = ZentraCom::State;

namespace {

// Names the command that failed, so this text fits only tests whose failing packet is HEIGHT_UP.
const QString kFailText = QStringLiteral(
    "Beim senden des Befehles \"Höhenverstellung nach oben\"wurde der Fehler\n \"Befehl konnte nicht ausgeführt "
    "werden\" empfangen.");
const QString kUndefinedText =
    QStringLiteral("Bei der Kommunikation mit dem Gerät wurde ein \nnicht definierte Antwort empfangen!");

QByteArray rebootRequest() { return expectedRequest("REBOOT_SYSTEM"); }

// Compares the whole byte string, not just the word: a payload, a cut-off header or a second
// request behind the first would make it differ. Only the packet number is left out.
bool isReboot(const standin::Bytes& bytes) { return withoutNumber(bytes) == rebootRequest(); }

// How the controller answers the first packet (HEIGHT_UP) on each of its
// sends, and what the link must make of it. A second packet (HEIGHT_STOP)
// waits behind the first.
struct AnswerCase {
    const char* name;
    // One entry for each send, repeats included. Entries beyond the expected sends go to the
    // packets that follow.
    std::vector<Reaction> reactions;
    int sends;              // of the first packet
    bool failure;           // failure: restart request, reconnection, queue dropped
    QString view;           // setInfoToView text expected, if any
    bool timesOut = false;  // the answer waits are shortened
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerTest : public LinkFixture, public ::testing::WithParamInterface<AnswerCase> {};

// Two packets are queued, and the fate of the second tells the outcomes apart. After a success or
// a give-up it follows on the same connection; after a failure it is dropped, the restart peer is
// asked for a reboot and the link connects anew. In both outcomes the first packet must have gone
// out exactly `sends` times.
TEST_P(AnswerTest, ActsOnTheAnswer) {
    const AnswerCase& c = GetParam();
    LinkTiming timing = quickTiming();
    // Only the cases that have to run into a time-out get the short waits. The others keep the 5 s
    // of quickTiming, so a slow machine does not turn an expected answer into a failure.
    if (c.timesOut) {
        timing.firstAnswerTimeoutMs = 300;
        timing.finalAnswerTimeoutMs = 300;
    }
    // Scripted before the link starts, so the first packet already meets the first reaction.
    controller->script(c.reactions);
    startLink(timing);
    link->heightUp();
    link->heightStop();

    if (c.failure) {
        ASSERT_TRUE(restartPeer->waitForRequests(1, 32, kPatience));
        EXPECT_TRUE(isReboot(restartPeer->connections().front()));
        // Waiting for the second connection comes before waiting for idle, because idle is also a
        // state of the first connection and would prove nothing by itself.
        ASSERT_TRUE(controller->waitForConnections(2, kPatience));  // connected again
        ASSERT_TRUE(waitForState(State::idle));
        EXPECT_TRUE(link->online.load());
        EXPECT_EQ(controller->requestCount(), static_cast<std::size_t>(c.sends));  // the second was dropped
    } else {
        ASSERT_TRUE(controller->waitForRequests(c.sends + 1, kPatience));
        // Requests count from 0, so index `sends` is the first one after the repeats: with two
        // sends, 0 and 1 are HEIGHT_UP and 2 has to be HEIGHT_STOP.
        EXPECT_EQ(commandOf(controller->request(c.sends)), QStringLiteral("HEIGHT_STOP"));
        // Giving up a packet is no failure of the link: the connection stays and no reboot is
        // requested.
        EXPECT_EQ(controller->connectionCount(), 1u);
        EXPECT_TRUE(restartPeer->connections().empty());
    }
    for (int i = 0; i < c.sends; ++i) {
        EXPECT_EQ(commandOf(controller->request(i)), QStringLiteral("HEIGHT_UP"));
        // The raw bytes are compared, packet number included: a repeat keeps the number of the
        // first send.
        EXPECT_EQ(controller->request(i), controller->request(0)) << "the same packet is sent again";
    }
    if (c.view.isEmpty()) {
        EXPECT_TRUE(reports.view.lines().isEmpty()) << reports.view.lines().join('|').toStdString();
    } else {
        EXPECT_TRUE(reports.view.lines().contains(c.view));
    }
}

const Reaction kOk = standin::receivedThenSuccess();
// A reaction without steps still uses up one send: the request is taken and nothing comes back.
const Reaction kSilence = {};

// A wrong lead-in or a syntax error makes the link send again. If the repeat is met by a wrong
// lead-in, or by a syntax error after a wrong lead-in, with no RE_RECEIVED between, the link
// fails; two plain syntax errors only give the packet up. RE_RECEIVED allows another repeat, but
// no more than two in all. ReceivedAfterRepeatReturnsToReceive shows this: wrong lead-in, send 2,
// RE_RECEIVED and syntax error, send 3, success. The alternating cases stop at three sends, and
// their fourth reaction meets HEIGHT_STOP, where it would otherwise have met a third repeat.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        AnswerCase{"ReceivedThenSuccess", {kOk}, 1, false, {}},
        AnswerCase{"ReceivedThenFail", {{Step::answer("RE_RECEIVED"), Step::answer("RE_FAIL")}}, 1, false, kFailText},
        AnswerCase{"SuccessAlone", {{Step::answer("RE_SUCCESS")}}, 1, false, {}},
        AnswerCase{"WrongLeadInOnce", {{Step::badLeadIn()}, kOk}, 2, false, {}},
        AnswerCase{"WrongLeadInTwice", {{Step::badLeadIn()}, {Step::badLeadIn()}}, 2, true, {}},
        AnswerCase{"SyntaxErrorOnce", {{Step::answer("RE_SYNTAX_ERROR")}, kOk}, 2, false, {}},
        AnswerCase{"SyntaxErrorTwiceGivesUp",
                   {{Step::answer("RE_SYNTAX_ERROR")}, {Step::answer("RE_SYNTAX_ERROR")}},
                   2,
                   false,
                   kFailText},
        AnswerCase{"UnknownWordGivesUpAfterTwoRefusals",
                   {{Step::answer("RE_RECEIVED"), Step::answer("RE_SYNTAX_ERROR")},
                    {Step::answer("RE_RECEIVED"), Step::answer("RE_SYNTAX_ERROR")}},
                   2,
                   false,
                   kFailText},
        AnswerCase{"ReceivedAfterRepeatReturnsToReceive",
                   {{Step::badLeadIn()}, {Step::answer("RE_RECEIVED"), Step::answer("RE_SYNTAX_ERROR")}, kOk},
                   3,
                   false,
                   {}},
        AnswerCase{"WrongLeadInThenSyntaxError", {{Step::badLeadIn()}, {Step::answer("RE_SYNTAX_ERROR")}}, 2, true, {}},
        // RE_RECEIVED after every repeat brings the link back to receive,
        // where a wrong lead-in would repeat again: bounded at two repeats.
        AnswerCase{"ReceivedAndWrongLeadInAlternatingGivesUp",
                   {{Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                    {Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                    {Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                    {Step::answer("RE_RECEIVED"), Step::badLeadIn()}},
                   3,
                   false,
                   kFailText},
        AnswerCase{"WrongLeadInAndSyntaxErrorAlternatingGivesUp",
                   {{Step::badLeadIn()},
                    {Step::answer("RE_RECEIVED"), Step::answer("RE_SYNTAX_ERROR")},
                    {Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                    {Step::answer("RE_RECEIVED"), Step::badLeadIn()}},
                   3,
                   false,
                   kFailText},
        AnswerCase{
            "TwoRepeatsStillSucceed",
            {{Step::answer("RE_RECEIVED"), Step::badLeadIn()}, {Step::answer("RE_RECEIVED"), Step::badLeadIn()}, kOk},
            3,
            false,
            {}},
        AnswerCase{"NonAnswerWordKeepsWaiting",
                   {{Step::answer("HEIGHT_UP"), Step::answer("RE_SUCCESS")}},
                   1,
                   false,
                   kUndefinedText},
        AnswerCase{"NonAnswerWordThenSilence", {{Step::answer("HEIGHT_UP")}}, 1, true, kUndefinedText, true},
        AnswerCase{"Silence", {kSilence}, 1, true, {}, true},
        AnswerCase{"ReceivedThenSilence", {{Step::answer("RE_RECEIVED")}}, 1, true, {}, true},
        AnswerCase{"AnswerInPieces",
                   {{Step::part("RE_RECEIVED", 0, 20), Step::pause(50), Step::part("RE_RECEIVED", 20, 32),
                     Step::answer("RE_SUCCESS")}},
                   1,
                   false,
                   {}},
        AnswerCase{"AnswerWithPayload",
                   {{Step::withPayload("RE_RECEIVED", {1, 2, 3, 4, 5, 6}), Step::answer("RE_SUCCESS")}},
                   1,
                   false,
                   {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class LinkThreadTest : public LinkFixture {};

TEST_F(LinkThreadTest, StatesOfOneCommand) {
    startLink();
    link->heightUp();
    // The link is idle before it takes up the command too, so the request must have arrived before
    // idle can mean that the command is done.
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    ASSERT_TRUE(eventually([this] { return states().size() >= 4 && link->state() == State::idle; }));
    const std::vector<State> expected = {State::idle, State::send, State::receive, State::idle};
    const std::vector<State> seen = states();
    // Only the last four states are compared; those from connecting at the start come before them
    // and are not the subject here.
    EXPECT_EQ(std::vector<State>(seen.end() - 4, seen.end()), expected);
}

// The gate holds back the answer, which keeps HEIGHT_UP in flight while the queue is cleared. The
// packet must still end normally once the gate opens: no view text, no reboot request. HEIGHT_STOP
// arriving as request 1 shows that neither HEIGHT_DOWN nor SET_FILTER went out in between.
TEST_F(LinkThreadTest, ClearQueueLeavesThePacketInFlight) {
    controller->script({{Step::gate(), Step::answer("RE_RECEIVED"), Step::answer("RE_SUCCESS")}});
    startLink();
    link->heightUp();
    // Only once the request has arrived is HEIGHT_UP sure to have left the queue; cleared earlier,
    // it might be removed with the rest.
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    link->heightDown();
    link->setFilter(1);
    link->clearQueue();
    EXPECT_TRUE(link->queuedPackets().isEmpty());
    controller->openGate();
    ASSERT_TRUE(waitForState(State::idle));
    link->heightStop();
    ASSERT_TRUE(controller->waitForRequests(2, kPatience));
    EXPECT_EQ(commandOf(controller->request(1)), QStringLiteral("HEIGHT_STOP"));
    EXPECT_TRUE(reports.view.lines().isEmpty());
    EXPECT_TRUE(restartPeer->connections().empty());
}

// A step change clears the queue while the height motor may be turning:
// its stop must still go out.
TEST_F(LinkThreadTest, ClearQueueKeepsTheHeightStop) {
    controller->script({{Step::gate(), Step::answer("RE_RECEIVED"), Step::answer("RE_SUCCESS")}});
    startLink();
    link->heightUp();
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    link->setFilter(1);
    link->heightStop();
    link->moveDisplay(5000);
    link->clearQueue();
    // Three packets were waiting, and the stop in the middle is the one that remains. It survives
    // wherever it stands, not because it is first or last.
    ASSERT_EQ(link->queuedPackets().size(), 1);
    controller->openGate();
    ASSERT_TRUE(controller->waitForRequests(2, kPatience));
    EXPECT_EQ(commandOf(controller->request(1)), QStringLiteral("HEIGHT_STOP"));
    ASSERT_TRUE(waitForState(State::idle));
    // Counted after the link is idle again, so a filter or display packet left in the queue would
    // have shown up as a third request.
    EXPECT_EQ(controller->requestCount(), 2u);
}

// The senders skip a value they remember as sent. After a failure the device is restarted, so the
// link must forget these values, or the same settings would be skipped and the device left without
// them. The test sends three settings, provokes a failure with two wrong lead-ins and asks for the
// same three again.
TEST_F(LinkThreadTest, FailureForgetsTheRememberedValues) {
    startLink();
    link->setFilter(1);
    link->moveDisplay(3000);
    link->switchLights(true);
    // The three settings must have arrived before the new script is set, or its wrong lead-ins
    // could meet them instead of HEIGHT_UP.
    ASSERT_TRUE(controller->waitForRequests(3, kPatience));

    controller->script({{Step::badLeadIn()}, {Step::badLeadIn()}});
    link->heightUp();
    ASSERT_TRUE(controller->waitForConnections(2, kPatience));
    ASSERT_TRUE(eventually([this] { return link->online.load() && link->state() == State::idle; }));
    // The filter has no unknown mark of its own: after the failure it reads 4, which differs from
    // the 1 sent before, so setFilter(1) is not taken for a repeat.
    EXPECT_EQ(link->lastFilter.load(), 4);
    EXPECT_FALSE(link->lastDisplay.isKnown());
    EXPECT_FALSE(link->lastLights.isKnown());

    link->setFilter(1);
    link->moveDisplay(3000);
    link->switchLights(true);
    // Eight requests in all: 0-2 are the first settings, 3 and 4 the two sends of HEIGHT_UP, and
    // 5-7 the settings sent again.
    ASSERT_TRUE(controller->waitForRequests(8, kPatience));
    const QStringList again = {commandOf(controller->request(5)), commandOf(controller->request(6)),
                               commandOf(controller->request(7))};
    EXPECT_EQ(again, (QStringList{"SET_FILTER", "MOVE_DISPLAY", "SWITCH_LIGHTS"}));
}

// How a packet that carried a remembered setting ends without being
// carried out. Each reaction is one send of the packet.
struct EndingCase {
    const char* name;
    // The link must use up every reaction, since the test takes their number as the number of
    // sends.
    std::vector<Reaction> reactions;
};

// A sender that skips a repeat of its remembered value, with the word and
// payload of its packet.
struct SettingCase {
    const char* name;
    std::function<void(ZentraCom&)> request;
    const char* word;
    QByteArray payload;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

using ForgetParam = std::tuple<EndingCase, SettingCase>;

class GivenUpSettingTest : public LinkFixture, public ::testing::WithParamInterface<ForgetParam> {};

// After a motor fault (RE_FAIL) or a packet the link gave up, the device
// does not hold the setting: the same request goes out again.
TEST_P(GivenUpSettingTest, TheSameRequestGoesOutAgain) {
    const EndingCase& ending = std::get<0>(GetParam());
    const SettingCase& setting = std::get<1>(GetParam());
    controller->script(ending.reactions);
    startLink();
    setting.request(*link);
    const std::size_t sends = ending.reactions.size();
    ASSERT_TRUE(controller->waitForRequests(sends, kPatience));
    // The view text shows that the packet has been reported as failed or given up. Asking again
    // before that could meet the value while it is still remembered, and the sender would skip it.
    ASSERT_TRUE(eventually([this] { return !reports.view.lines().isEmpty() && link->state() == State::idle; }));

    setting.request(*link);
    ASSERT_TRUE(controller->waitForRequests(sends + 1, kPatience));
    for (std::size_t i = 0; i <= sends; ++i) {
        // The number is blanked because the new request is a packet of its own, unlike the
        // repeats. The hex form makes a difference readable in the test output.
        EXPECT_EQ(withoutNumber(controller->request(i)).toHex(), expectedRequest(setting.word, setting.payload).toHex())
            << "request " << i;
    }
    EXPECT_EQ(controller->connectionCount(), 1u);
    EXPECT_TRUE(restartPeer->connections().empty());

    // Carried out now: remembered again.
    setting.request(*link);
    // A skipped request leaves no trace of its own, so the stop serves as a marker: if the setting
    // had gone out, it would stand at this index.
    link->heightStop();
    ASSERT_TRUE(controller->waitForRequests(sends + 2, kPatience));
    EXPECT_EQ(commandOf(controller->request(sends + 1)), QStringLiteral("HEIGHT_STOP"));
}

// Each of the four endings is combined with each of the three settings, which makes twelve tests.
// The display case also fixes the conversion of the position: 3000.5 loses its fraction, and 3000
// is 0x0BB8, sent low byte first as B8 0B 00 00.
INSTANTIATE_TEST_SUITE_P(
    Endings, GivenUpSettingTest,
    ::testing::Combine(::testing::Values(EndingCase{"Fail", {{Step::answer("RE_RECEIVED"), Step::answer("RE_FAIL")}}},
                                         EndingCase{"FailAlone", {{Step::answer("RE_FAIL")}}},
                                         EndingCase{
                                             "SecondSyntaxError",
                                             {{Step::answer("RE_SYNTAX_ERROR")}, {Step::answer("RE_SYNTAX_ERROR")}}},
                                         EndingCase{"AlternatingWrongLeadIn",
                                                    {{Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                                                     {Step::answer("RE_RECEIVED"), Step::badLeadIn()},
                                                     {Step::answer("RE_RECEIVED"), Step::badLeadIn()}}}),
                       ::testing::Values(SettingCase{"Filter", [](ZentraCom& l) { l.setFilter(1); }, "SET_FILTER",
                                                     QByteArray::fromHex("01")},
                                         SettingCase{"Display", [](ZentraCom& l) { l.moveDisplay(3000.5); },
                                                     "MOVE_DISPLAY", QByteArray::fromHex("B80B0000")},
                                         SettingCase{"Lights", [](ZentraCom& l) { l.switchLights(true); },
                                                     "SWITCH_LIGHTS", QByteArray::fromHex("01")})),
    [](const ::testing::TestParamInfo<ForgetParam>& info) {
        // The names are joined without a separator, as in FailFilter or SecondSyntaxErrorLights.
        // Test names have to be unique within the suite and may hold only letters, digits and
        // underscores.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// `lines` holds the lines of `expected` in their order (others may come
// between).
bool inOrder(const QStringList& lines, const QStringList& expected) {
    int next = 0;
    for (const QString& line : lines) {
        if (next < expected.size() && line == expected[next]) ++next;
    }
    return next == expected.size();
}

// A controller that falls silent: the lines of the failure path on both
// channels, and the next connection only after the answer wait and the
// restart pause have passed.
TEST_F(LinkThreadTest, SilenceIsLoggedAndReconnectsOnlyAfterTheRestartPause) {
    // Declared before the link starts, so that it sees the link's first message, and still alive
    // when stopLink below has ended the thread.
    DebugCapture debug;
    LinkTiming timing = quickTiming();
    timing.firstAnswerTimeoutMs = 300;
    // Longer than the answer wait of 300 ms, so that waiting out the answer alone cannot satisfy
    // the check on the time between request and reconnection.
    timing.restartPauseMs = 600;
    controller->script({kSilence});
    startLink(timing);
    link->heightUp();
    ASSERT_TRUE(controller->waitForConnections(2, kPatience));
    ASSERT_TRUE(restartPeer->waitForRequests(1, 32, kPatience));
    ASSERT_TRUE(waitForState(State::idle));

    const auto sent = controller->requestTimes().at(0);
    // The request marks the start of the answer wait, and the pause follows that wait. About 900
    // ms are therefore due, of which the check demands 600.
    const auto reconnected = controller->connectionTimes().at(1);
    // The answer wait is slack for the stand-in noting the request late.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(reconnected - sent).count(), timing.restartPauseMs);

    EXPECT_TRUE(inOrder(
        reports.log.lines(),
        {QStringLiteral("send - Höhenverstellung nach oben"), QStringLiteral("receive_repeat - error()"),
         QStringLiteral("ZENTRACOM::-->ERROR !!!!"), QStringLiteral("update  -  case failure:"),
         QStringLiteral("ZentraCom::goOffline()"), QStringLiteral("restartDeviceTool() - PLINTH wird neu gestartet ")}))
        << reports.log.lines().join('|').toStdString();
    // The closing lines are written only when the thread ends, so the link is stopped before the
    // debug output is compared. There each line carries a blank and a carriage return that the log
    // window's lines do not have.
    stopLink();
    EXPECT_TRUE(inOrder(debug.lines().lines(),
                        {QStringLiteral("ZENTRACOM::-->ERROR !!!! \r"), QStringLiteral("update  -  case failure: \r"),
                         QStringLiteral("ZentraCom::goOffline() \r"),
                         QStringLiteral("restartDeviceTool() - PLINTH wird neu gestartet \r"),
                         QStringLiteral("setExitCmd \r"), QStringLiteral("ZENTRACOM - CLOSED \r")}))
        << debug.lines().lines().join('|').toStdString();
}

struct CalibrateCase {
    const char* name;
    std::function<void(ZentraCom&)> send;
    int answerAfterMs;  // the final answer comes this long after RE_RECEIVED
    bool fails;
};
void PrintTo(const CalibrateCase& c, std::ostream* os) { *os << c.name; }

class CalibrateTimeoutTest : public LinkFixture, public ::testing::WithParamInterface<CalibrateCase> {};

// The final answer wait is 300 ms, plus 1 s for each motor a CALIBRATE
// names.
TEST_P(CalibrateTimeoutTest, FinalAnswerWaitCoversTheReferenceSearches) {
    LinkTiming timing = quickTiming();
    timing.finalAnswerTimeoutMs = 300;
    timing.calibrateMotorTimeoutMs = 1000;
    controller->script(
        {{Step::answer("RE_RECEIVED"), Step::pause(GetParam().answerAfterMs), Step::answer("RE_SUCCESS")}});
    startLink(timing);
    GetParam().send(*link);
    link->heightStop();
    if (GetParam().fails) {
        ASSERT_TRUE(restartPeer->waitForRequests(1, 32, kPatience));
        // The reboot request comes after the failure, so a single request at this point shows that
        // HEIGHT_STOP was not sent behind the unanswered packet.
        EXPECT_EQ(controller->requestCount(), 1u);
    } else {
        ASSERT_TRUE(controller->waitForRequests(2, kPatience));
        EXPECT_EQ(commandOf(controller->request(1)), QStringLiteral("HEIGHT_STOP"));
        EXPECT_TRUE(restartPeer->connections().empty());
    }
}

// With display and filter the wait is 300 + 2 * 1000 = 2300 ms, so an answer after 1700 ms is in
// time; counting just one motor would give 1300 ms and fail. One motor alone allows 1300 ms for an
// answer after 800 ms. Height adds nothing, and other commands add nothing either, so there 800 ms
// exceed the 300 ms.
INSTANTIATE_TEST_SUITE_P(
    Motors, CalibrateTimeoutTest,
    ::testing::Values(
        CalibrateCase{"DisplayAndFilter", [](ZentraCom& l) { l.calibrate(false, true, true); }, 1700, false},
        CalibrateCase{"DisplayOnly", [](ZentraCom& l) { l.calibrate(false, true, false); }, 800, false},
        CalibrateCase{"FilterOnly", [](ZentraCom& l) { l.calibrate(false, false, true); }, 800, false},
        CalibrateCase{"HeightOnlyHasNoSearch", [](ZentraCom& l) { l.calibrate(true, false, false); }, 800, true},
        CalibrateCase{"OtherCommand", [](ZentraCom& l) { l.heightUp(); }, 800, true}),
    [](const ::testing::TestParamInfo<CalibrateCase>& info) { return std::string(info.param.name); });

// A link that finds no controller at its start tries once more and then stays offline for good.
// Unlike after a failure, it does not go on trying to connect, even when the controller appears
// later.
TEST_F(LinkThreadTest, ControllerAbsentAtStartLeavesTheLinkOffline) {
    // Replaced before startLink, which reads the port. The controller does not listen yet, so
    // connecting to it fails.
    controller = std::make_unique<standin::ScriptedController>(false);
    LinkTiming timing = quickTiming();
    timing.connectWaitMs = 200;
    startLink(timing, false);
    ASSERT_TRUE(reports.log.waitFor(QStringLiteral("ZentraCom::run() - FAIL-2x Socket can not Connected")));
    EXPECT_EQ(reports.log.count(QStringLiteral("ZentraCom::run() - Socket can not Connected - repeat")), 1);
    EXPECT_EQ(link->state(), State::offline);
    EXPECT_FALSE(link->online.load());
    EXPECT_FALSE(link->connected.load());

    // Exam loading lets the senders queue again; nothing goes out.
    controller->listen();
    // Set by hand, as loading an exam does: the senders then accept commands although no
    // connection exists.
    link->online = true;
    link->heightUp();
    // Nothing is supposed to happen, so there is no event to wait for. The pause gives a wrong
    // connection time to show up before the count is taken.
    QThread::msleep(300);
    EXPECT_EQ(controller->connectionCount(), 0u);
    EXPECT_EQ(link->queuedPackets().size(), 1);
}

TEST_F(LinkThreadTest, RefusedConnectsAreRetriedUntilTheWaitEnds) {
    controller = std::make_unique<standin::ScriptedController>(false);
    LinkTiming timing = quickTiming();
    // Far longer than the test's patience, so the link can only get online by trying again within
    // this one wait. At 20 ms between tries, the 200 ms below leave room for up to about ten.
    timing.connectWaitMs = 60000;
    startLink(timing, false);
    QThread::msleep(200);  // a few refused tries
    controller->listen();
    ASSERT_TRUE(eventually([this] { return link->connected.load() && link->state() == State::idle; }));
    EXPECT_TRUE(link->online.load());
    // This part occurs both in the line for the repeat and in the one for giving up, so its
    // absence shows that the first wait was enough.
    EXPECT_FALSE(reports.log.contains(QStringLiteral("Socket can not Connected")));
}

TEST_F(LinkThreadTest, AfterAFailureTheLinkConnectsOnceTheControllerIsBack) {
    LinkTiming timing = quickTiming();
    timing.firstAnswerTimeoutMs = 300;
    // Short, so that the link soon leaves the start state for connecting, where the long time-out
    // below then keeps it until the controller listens again.
    timing.startConnectWaitMs = 100;
    timing.connectingTimeoutMs = 60000;
    controller->script({kSilence});
    startLink(timing);
    link->heightUp();
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    // The request has arrived but the answer wait of 300 ms is still running, so the controller is
    // already deaf when the link first tries to reconnect.
    controller->stopListening();
    ASSERT_TRUE(waitForState(State::connecting));
    controller->listen();
    ASSERT_TRUE(controller->waitForConnections(2, kPatience));
    ASSERT_TRUE(waitForState(State::idle));
    const std::vector<State> seen = states();
    const std::vector<State> expected = {State::receive, State::failure,    State::offline,
                                         State::start,   State::connecting, State::idle};
    // Taken from the end of the record, which gives the whole way of a failure: the unanswered
    // receive, the failure itself, offline, one short try in start, then connecting until the
    // controller is back.
    EXPECT_EQ(std::vector<State>(seen.end() - 6, seen.end()), expected);
    EXPECT_TRUE(link->online.load());
}

// The first connection is no reconnection; the one after a failure is
// reported once, after the link is online again.
TEST_F(LinkThreadTest, TheConnectionAfterAFailureIsReportedAsAReconnection) {
    LinkTiming timing = quickTiming();
    timing.firstAnswerTimeoutMs = 300;
    timing.startConnectWaitMs = 100;
    timing.connectingTimeoutMs = 60000;
    controller->script({kSilence});
    std::atomic<int> reconnections{0};
    std::atomic<bool> onlineWhenReported{false};
    // The signal is connected in the set-up, before the thread runs. A report for the first
    // connection could therefore not be missed, and the count of 0 below has a meaning.
    startLink(timing, true, [&](ZentraCom& created) {
        QObject::connect(
            &created, &ZentraCom::reconnected, &created,
            [&] {
                // Recorded in the link's own thread at the moment of the signal. Read later by the
                // test, the flag could have been set only after the report.
                onlineWhenReported = created.online.load();
                ++reconnections;
            },
            Qt::DirectConnection);
    });
    EXPECT_EQ(reconnections.load(), 0);
    link->heightUp();
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    ASSERT_TRUE(controller->waitForConnections(2, kPatience));
    // The controller sees the connection before the link has finished setting itself up, so the
    // report has to be waited for.
    ASSERT_TRUE(eventually([&] { return reconnections.load() == 1; }));
    EXPECT_TRUE(onlineWhenReported.load());
    ASSERT_TRUE(waitForState(State::idle));
    EXPECT_EQ(reconnections.load(), 1);
}

// The controller stays away after the failure. When the 300 ms for connecting are over, the link
// takes this as a further failure and asks for another reboot, which the second request at the
// restart peer proves.
TEST_F(LinkThreadTest, ConnectingGivesUpAndRestartsAgain) {
    LinkTiming timing = quickTiming();
    timing.firstAnswerTimeoutMs = 300;
    timing.startConnectWaitMs = 100;
    timing.connectingTimeoutMs = 300;
    controller->script({kSilence});
    startLink(timing);
    link->heightUp();
    ASSERT_TRUE(controller->waitForRequests(1, kPatience));
    controller->stopListening();
    ASSERT_TRUE(restartPeer->waitForRequests(2, 32, kPatience));
    EXPECT_TRUE(reports.log.waitFor(QStringLiteral("connecting - error()")));
    for (const auto& request : restartPeer->connections()) EXPECT_TRUE(isReboot(request));
}

struct PeerCase {
    const char* name;
    bool listeningAtFirst;
    bool closesAfterRead;
    std::size_t requests;  // reboot requests the peer receives from two failures
};

void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class RestartPeerTest : public LinkFixture, public ::testing::WithParamInterface<PeerCase> {};

// Two failures in a row, each followed by a reboot request. A peer that closes after reading would
// lose the second request if the link reused the first connection. A peer that is not there at
// first must not keep the link from reconnecting to the controller.
TEST_P(RestartPeerTest, EveryRestartRequestUsesItsOwnConnection) {
    restartPeer = std::make_unique<standin::RestartPeer>(GetParam().listeningAtFirst, GetParam().closesAfterRead);
    LinkTiming timing = quickTiming();
    timing.firstAnswerTimeoutMs = 300;
    // Keeps the try to reach an absent restart peer short.
    timing.restartConnectWaitMs = 100;
    controller->script({kSilence, kSilence});
    startLink(timing);

    link->heightUp();
    ASSERT_TRUE(controller->waitForConnections(2, kPatience));
    ASSERT_TRUE(eventually([this] { return link->online.load() && link->state() == State::idle; }));
    // For the peer that starts late, this is the first moment it can take a request: the one from
    // the first failure is lost, and just the second arrives.
    restartPeer->listen();
    link->heightUp();
    ASSERT_TRUE(controller->waitForConnections(3, kPatience));
    ASSERT_TRUE(restartPeer->waitForRequests(GetParam().requests, 32, kPatience));
    const auto connections = restartPeer->connections();
    // Exactly as many connections as requests: two requests sent over one connection would leave
    // the count short, and their joined bytes would not match a single reboot request below.
    EXPECT_EQ(connections.size(), GetParam().requests);
    for (const auto& request : connections) EXPECT_TRUE(isReboot(request));
}

INSTANTIATE_TEST_SUITE_P(Peers, RestartPeerTest,
                         ::testing::Values(PeerCase{"ListeningThroughout", true, false, 2},
                                           PeerCase{"ClosingAfterEachRequest", true, true, 2},
                                           PeerCase{"StartingLate", false, false, 1}),
                         [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

struct ExitCase {
    const char* name;
    bool controllerPresent;
    const char* waitingLine;  // log line after which the exit is requested
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitTest : public LinkFixture, public ::testing::WithParamInterface<ExitCase> {};

// The waits are a minute long; the thread must still end at once.
TEST_P(ExitTest, ExitEndsEveryLongWait) {
    LinkTiming timing = quickTiming();
    timing.connectWaitMs = 60000;
    // Short, because the failure is only the way into the restart pause.
    timing.firstAnswerTimeoutMs = 300;
    timing.restartPauseMs = 60000;
    if (!GetParam().controllerPresent) controller = std::make_unique<standin::ScriptedController>(false);
    controller->script({kSilence});
    startLink(timing, GetParam().controllerPresent);
    if (GetParam().controllerPresent) link->heightUp();
    // A line without characters stands for no wait: the exit then comes right after the start.
    if (*GetParam().waitingLine) {
        ASSERT_TRUE(reports.log.waitFor(QString::fromLatin1(GetParam().waitingLine)));
    }
    // Lets the stop be queued although the link is offline. A command still waiting must not hold
    // up the exit, and the end of the thread must take the flag back, which is checked below.
    link->online = true;
    link->heightStop();
    link->setExitCmd();
    ASSERT_TRUE(link->wait(kPatience));
    EXPECT_TRUE(reports.log.lines().contains(QStringLiteral("ZENTRACOM - CLOSED")));
    EXPECT_EQ(link->state(), State::offline);
    EXPECT_FALSE(link->online.load());
}

INSTANTIATE_TEST_SUITE_P(Waits, ExitTest,
                         ::testing::Values(ExitCase{"DuringTheRestartPause", true,
                                                    "restartDeviceTool() - PLINTH wird neu gestartet "},
                                           ExitCase{"DuringTheFirstConnectionTry", false, ""}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// With every wait period a minute long, commands still go out as they are
// queued and as answers arrive: the link wakes on events, it does not poll.
TEST_F(LinkThreadTest, WakesOnQueuedCommandsAndArrivingAnswers) {
    LinkTiming timing = quickTiming();
    timing.idleWaitMs = 60000;
    timing.answerWaitMs = 60000;
    // Longer than the wait periods, so that an answer time-out cannot be what ends a sleep.
    timing.firstAnswerTimeoutMs = 120000;
    timing.finalAnswerTimeoutMs = 120000;
    controller->script({{Step::answer("RE_RECEIVED"), Step::pause(100), Step::answer("RE_SUCCESS")}});
    startLink(timing);
    QThread::msleep(50);  // the link is asleep in the idle state now
    link->heightUp();
    link->heightStop();
    ASSERT_TRUE(controller->waitForRequests(2, kPatience));
    ASSERT_TRUE(waitForState(State::idle));
    link->heightDown();
    ASSERT_TRUE(controller->waitForRequests(3, kPatience));
}

TEST_F(LinkThreadTest, IncompleteAnswerIsDroppedAfterItsTimeOut) {
    LinkTiming timing = quickTiming();
    // The pause of 600 ms exceeds this, but stays far below the 5 s for the first answer, so the
    // fragment is dropped while the packet itself goes on waiting.
    timing.incompleteTimeoutMs = 100;
    // 20 bytes of an answer, then nothing for longer than the time-out,
    // then a whole answer: only the whole one counts. Kept, the 20 bytes
    // would make the word of the next header RE_FAIL.
    controller->script({{Step::part("RE_FAIL", 0, 20), Step::pause(600), Step::answer("RE_SUCCESS")}});
    startLink(timing);
    link->heightUp();
    link->heightStop();
    ASSERT_TRUE(controller->waitForRequests(2, kPatience));
    EXPECT_EQ(commandOf(controller->request(1)), QStringLiteral("HEIGHT_STOP"));
    // A RE_FAIL pieced together from the fragment would have left a text here, and HEIGHT_STOP
    // would have followed all the same.
    EXPECT_TRUE(reports.view.lines().isEmpty());
}

}  // namespace
