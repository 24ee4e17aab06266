// The device commands: their bytes on the wire, their guards and the
// remembered values.
#include "LinkFixture.h"

#include <cmath>
#include <limits>

using namespace linktest;

namespace {

struct WireCase {
    const char* name;
    std::function<void(ZentraCom&)> call;
    // The command word and payload expected in the one packet that the call puts on the wire.
    const char* word;
    QByteArray payload;
};


// In order: the remembered values make each case depend on the ones before.
const std::vector<WireCase>& wireCases() {
    // Positions go out as four bytes, lowest first, with the fraction cut off: 1234.9 becomes 1234
    // = 0x04D2, sent as D2 04 00 00. -0.7 becomes 0 and is sent because 1234 was remembered. The
    // calibrate flags are bits of one byte, the third being 4 and all three 7. Picture names lose
    // "-info", get their ending in lower case and "images/" in front. The Latin-1 literal is split
    // after \xDC because the "b" that follows would otherwise be read as part of the hex escape.
    static const std::vector<WireCase> cases = {
        {"heightUp", [](ZentraCom& l) { l.heightUp(); }, "HEIGHT_UP", {}},
        {"heightDown", [](ZentraCom& l) { l.heightDown(); }, "HEIGHT_DOWN", {}},
        {"heightStop", [](ZentraCom& l) { l.heightStop(); }, "HEIGHT_STOP", {}},
        {"moveDisplay 1234.9", [](ZentraCom& l) { l.moveDisplay(1234.9); }, "MOVE_DISPLAY",
         QByteArray::fromHex("D2040000")},
        {"moveDisplay -0.7", [](ZentraCom& l) { l.moveDisplay(-0.7); }, "MOVE_DISPLAY",
         QByteArray::fromHex("00000000")},
        // -5 sends nothing: the next packet on the wire is the move to 5.
        {"moveDisplay -5 then 5",
         [](ZentraCom& l) {
             // If -5 were sent after all, it would be the request compared for this case and the
             // payload would not match.
             l.moveDisplay(-5.0);
             l.moveDisplay(5.0);
         },
         "MOVE_DISPLAY", QByteArray::fromHex("05000000")},
        {"setFilter 2", [](ZentraCom& l) { l.setFilter(2); }, "SET_FILTER", QByteArray::fromHex("02")},
        {"setFilter 0", [](ZentraCom& l) { l.setFilter(0); }, "SET_FILTER", QByteArray::fromHex("00")},
        {"switchLights on", [](ZentraCom& l) { l.switchLights(true); }, "SWITCH_LIGHTS", QByteArray::fromHex("01")},
        {"switchLights off", [](ZentraCom& l) { l.switchLights(false); }, "SWITCH_LIGHTS", QByteArray::fromHex("00")},
        {"calibrate filter", [](ZentraCom& l) { l.calibrate(false, false, true); }, "CALIBRATE",
         QByteArray::fromHex("04")},
        {"calibrate all", [](ZentraCom& l) { l.calibrate(true, true, true); }, "CALIBRATE", QByteArray::fromHex("07")},
        {"displayImage symbol file", [](ZentraCom& l) { l.displayImage(QStringLiteral("DOG_test.png-info")); },
         "DISPLAY_IMAGE", QByteArray("images/DOG_test.png")},
        {"displayImage upper case", [](ZentraCom& l) { l.displayImage(QStringLiteral("A.PNG-INFO")); }, "DISPLAY_IMAGE",
         QByteArray("images/A.png")},
        {"displayImage Latin-1", [](ZentraCom& l) { l.displayImage(QStringLiteral("Übung.png")); }, "DISPLAY_IMAGE",
         QByteArray("images/\xDC"
                    "bung.png")},
        {"showScreensaver", [](ZentraCom& l) { l.showScreensaver(); }, "SCREENSAVER", {}},
        {"switchLeds", [](ZentraCom& l) { l.switchLeds("\x01\x80\x00\xFF"); }, "SWITCH_LEDS",
         QByteArray::fromHex("018000FF")},
    };
    return cases;
}

class SenderWireTest : public LinkFixture {};

// All cases run on one link, because several need the value that an earlier one left behind.
// Switching the lights off, for instance, sends a packet only because they were switched on just
// before.
TEST_F(SenderWireTest, EverySenderPutsItsPacketOnTheWire) {
    startLink();
    const auto& cases = wireCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].call(*link);
        // Each case adds one request, so case `i` waits for `i + 1`. The assertion is fatal
        // because after a missing packet the later cases would be compared with the wrong
        // requests.
        ASSERT_TRUE(controller->waitForRequests(i + 1, kPatience));
        // The packet number is kept out of the comparison, as it comes from a counter for the
        // whole program and depends on the packets built before. Hex makes a mismatch readable.
        EXPECT_EQ(withoutNumber(controller->request(i)).toHex(),
                  expectedRequest(cases[i].word, cases[i].payload).toHex());
    }
}

TEST_F(SenderWireTest, PacketNumbersFollowEachOther) {
    startLink();
    link->heightUp();
    link->heightStop();
    ASSERT_TRUE(controller->waitForRequests(2, kPatience));
    // The number is the 16-bit value at offset 6 of the header.
    const auto number = [this](std::size_t i) { return linkwire::readU16(controller->request(i).data() + 6); };
    // The cast brings the sum back to 16 bits: after 65535 the next number is 0, while the plain
    // int sum would be 65536.
    EXPECT_EQ(static_cast<quint16>(number(0) + 1), number(1));
}

// The guards are checked on a link whose thread is not started: the senders
// only queue, so the queue shows what they did.
struct GuardCase {
    const char* name;
    std::function<void(ZentraCom&)> calls;
    // Packets in the queue once all calls are done, so whatever a case clears or drops on the way
    // is not counted.
    int queued;
    // How often the link reported a command as finished during the calls. This tells a command
    // dropped with a report from one dropped silently, as both leave the queue unchanged.
    int finished;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class SenderGuardTest : public ::testing::TestWithParam<GuardCase> {};

// Each case gets a new link, so the remembered values start fresh: display at 0, lights off.
TEST_P(SenderGuardTest, QueuesOnlyWhatTheGuardsLetThrough) {
    MainWindowStub window;
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    ZentraCom link(&window, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    LinkReports reports;
    // Has to come before the calls, since the reports of refused commands are made while they run.
    reports.attach(link);
    GetParam().calls(link);
    EXPECT_EQ(link.queuedPackets().size(), GetParam().queued);
    EXPECT_EQ(reports.finished.load(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, SenderGuardTest,
    ::testing::Values(GuardCase{"OfflineDropsAndReports",
                                [](ZentraCom& l) {
                                    // Each of the nine calls is dropped and reported as finished
                                    // once, hence 0 and 9.
                                    l.online = false;
                                    l.heightUp();
                                    l.heightDown();
                                    l.heightStop();
                                    l.moveDisplay(100);
                                    l.setFilter(1);
                                    l.switchLights(true);
                                    l.calibrate(false, true, true);
                                    l.displayImage(QStringLiteral("a.png"));
                                    l.switchLeds("\x01\x02\x03\x04");
                                },
                                0, 9},
                      GuardCase{"OfflineIsTestedBeforeTheLedFlag",
                                [](ZentraCom& l) {
                                    // With both switched off, the two reports show that the
                                    // offline test comes first; the LED flag alone drops without a
                                    // report, as a later case shows.
                                    l.online = false;
                                    l.ledsEnabled = false;
                                    l.showScreensaver();
                                    l.switchLeds("\x01\x02\x03\x04");
                                },
                                0, 2},
                      GuardCase{"DisplayMovesOffIsTestedFirst",
                                [](ZentraCom& l) {
                                    // The opposite order to the LED commands: the switch for
                                    // display moves is looked at before `online`, so nothing is
                                    // reported.
                                    l.online = false;
                                    l.displayMovesEnabled = false;
                                    l.moveDisplay(100);
                                },
                                0, 0},
                      GuardCase{"RememberedDisplayIsZeroAtFirst", [](ZentraCom& l) { l.moveDisplay(-0.7); }, 0, 0},
                      GuardCase{"SameDisplayPositionOnce",
                                [](ZentraCom& l) {
                                    // Positions are compared after the fraction is cut off, so
                                    // 500.9 is 500 again.
                                    l.moveDisplay(500);
                                    l.moveDisplay(500.9);
                                },
                                1, 0},
                      GuardCase{"SameFilterOnceThenReported",
                                [](ZentraCom& l) {
                                    // A repeated filter is reported as finished, unlike a repeated
                                    // display position or light state, which is dropped without a
                                    // report.
                                    l.setFilter(2);
                                    l.setFilter(2);
                                },
                                1, 1},
                      GuardCase{"UnknownFilterMakesTheNextOneGoOut",
                                [](ZentraCom& l) {
                                    // Filter 4 is not sent, but it replaces the remembered 2, so
                                    // the second request for 2 is queued. It is not reported here,
                                    // whereas as the very first request it is, just like a
                                    // repeated value.
                                    l.setFilter(2);
                                    l.setFilter(4);
                                    l.setFilter(2);
                                },
                                2, 0},
                      GuardCase{"UnknownFilterAtFirst", [](ZentraCom& l) { l.setFilter(4); }, 0, 1},
                      GuardCase{"LightsOffRightAfterConstruction", [](ZentraCom& l) { l.switchLights(false); }, 0, 0},
                      GuardCase{"LightsOffAfterExamLoading",
                                [](ZentraCom& l) {
                                    // Sets the remembered state directly, without a packet, so the
                                    // off request counts as a change and is the only one queued.
                                    l.lastLights = true;
                                    l.switchLights(false);
                                },
                                1, 0},
                      // A cleared step or an eye entered again may leave the ring on
                      // while the link remembers it off: after forgetLights the next
                      // request goes out whatever its value, and only that one.
                      GuardCase{"ForgottenLightsSendOffAgain",
                                [](ZentraCom& l) {
                                    // On, off and the off after forgetting make three; the last
                                    // off repeats a remembered value again and adds nothing.
                                    l.switchLights(true);
                                    l.switchLights(false);
                                    l.forgetLights();
                                    l.switchLights(false);
                                    l.switchLights(false);
                                },
                                3, 0},
                      GuardCase{"ForgottenLightsSendOnAgain",
                                [](ZentraCom& l) {
                                    l.switchLights(true);
                                    l.forgetLights();
                                    l.switchLights(true);
                                    l.switchLights(true);
                                },
                                2, 0},
                      // The ring's state after a step change dropped its commands is
                      // unknown: an off request goes out although off was the last value.
                      GuardCase{"DroppedLightsSendOffAgain",
                                [](ZentraCom& l) {
                                    // `clearQueue` takes both light packets out and forgets the
                                    // light state with them, so only the last off is left in the
                                    // queue.
                                    l.switchLights(true);
                                    l.switchLights(false);
                                    l.clearQueue();
                                    l.switchLights(false);
                                },
                                1, 0},
                      GuardCase{"ForgottenLightsRightAfterConstruction",
                                [](ZentraCom& l) {
                                    // A new link remembers the lights as off and would drop this
                                    // request; forgetting first lets it through.
                                    l.forgetLights();
                                    l.switchLights(false);
                                },
                                1, 0},
                      GuardCase{"SameLightsOnce",
                                [](ZentraCom& l) {
                                    l.switchLights(true);
                                    l.switchLights(true);
                                },
                                1, 0},
                      GuardCase{"LedFlagOffDropsSilently",
                                [](ZentraCom& l) {
                                    l.ledsEnabled = false;
                                    l.showScreensaver();
                                    l.switchLeds("\x01\x02\x03\x04");
                                },
                                0, 0},
                      GuardCase{"RepeatedOnEveryCall",
                                [](ZentraCom& l) {
                                    // Pictures, LED patterns, calibration and height commands are
                                    // not compared with an earlier value: four kinds, twice each,
                                    // give eight packets.
                                    l.displayImage(QStringLiteral("a.png"));
                                    l.displayImage(QStringLiteral("a.png"));
                                    l.switchLeds("\x01\x02\x03\x04");
                                    l.switchLeds("\x01\x02\x03\x04");
                                    l.calibrate(false, false, true);
                                    l.calibrate(false, false, true);
                                    l.heightUp();
                                    l.heightUp();
                                },
                                8, 0},
                      GuardCase{"PositionsOutsideThe32BitRangeSendNothing",
                                [](ZentraCom& l) {
                                    // Besides the values that are no finite numbers, these are the
                                    // first whole numbers outside the signed 32-bit range:
                                    // 2147483648 is one above its largest value, -2147483649 one
                                    // below its smallest.
                                    l.moveDisplay(std::numeric_limits<double>::quiet_NaN());
                                    l.moveDisplay(std::numeric_limits<double>::infinity());
                                    l.moveDisplay(-std::numeric_limits<double>::infinity());
                                    l.moveDisplay(2147483648.0);
                                    l.moveDisplay(-2147483649.0);
                                },
                                0, 0},
                      GuardCase{"PositionsAtTheLimitsAreSent",
                                [](ZentraCom& l) {
                                    // The fraction is cut off before the limits matter:
                                    // 2147483647.9 becomes 2147483647, which still fits. The 0
                                    // that follows differs from it and is sent as well.
                                    l.moveDisplay(2147483647.9);
                                    l.moveDisplay(-0.9);  // truncates to 0
                                },
                                2, 0},
                      // The controller reads the position unsigned: -5 would be a target
                      // of about 4.29e9 micrometres.
                      GuardCase{"NegativePositionsSendNothing",
                                [](ZentraCom& l) {
                                    l.moveDisplay(-5.0);
                                    l.moveDisplay(-1.0);
                                    l.moveDisplay(-68275.2);  // what a viewing distance of 0.2 m gives
                                    // Becomes -2147483648, which a signed 32-bit number can still
                                    // hold, so it is the sign that rules it out and not the range.
                                    l.moveDisplay(-2147483648.9);
                                },
                                0, 0},
                      GuardCase{"NegativePositionLeavesTheRememberedOne",
                                [](ZentraCom& l) {
                                    // The refused -5 must not overwrite the remembered 3000. If it
                                    // did, the third call would look like a change and queue a
                                    // second packet.
                                    l.moveDisplay(3000);
                                    l.moveDisplay(-5.0);
                                    l.moveDisplay(3000);  // the display is still there
                                },
                                1, 0},
                      GuardCase{"ClearingTheQueueKeepsEveryHeightStop",
                                [](ZentraCom& l) {
                                    // Both stops survive while the up, the down and the picture
                                    // go. A height movement whose command has already left the
                                    // queue can therefore still be stopped after a clear.
                                    l.heightUp();
                                    l.heightStop();
                                    l.heightDown();
                                    l.heightStop();
                                    l.displayImage(QStringLiteral("a.png"));
                                    l.clearQueue();
                                },
                                2, 0},
                      // A superseded picture goes; the move and the filter queued before
                      // and after it stay.
                      GuardCase{"DroppingOneCommandKeepsTheOthers",
                                [](ZentraCom& l) {
                                    // Both pictures are removed, not just the older one, which
                                    // leaves the move and the filter.
                                    l.moveDisplay(5000);
                                    l.displayImage(QStringLiteral("a.png"));
                                    l.setFilter(1);
                                    l.displayImage(QStringLiteral("b.png"));
                                    l.dropQueued(ComCommand::DISPLAY_IMAGE);
                                },
                                2, 0},
                      GuardCase{"DroppingOneCommandForgetsOnlyWhatItDropped",
                                [](ZentraCom& l) {
                                    // After the drop only the move is left. The filter is queued
                                    // again because its remembered value went with its packet, and
                                    // the repeated move adds nothing, which makes two.
                                    l.moveDisplay(5000);
                                    l.setFilter(1);
                                    l.dropQueued(ComCommand::SET_FILTER);
                                    l.setFilter(1);       // queued again
                                    l.moveDisplay(5000);  // still remembered: nothing
                                },
                                2, 0},
                      GuardCase{"ClearingTheQueueForgetsWhatItDropped",
                                [](ZentraCom& l) {
                                    // The first three packets are cleared and the second round
                                    // queues three again. The third round adds none, but its
                                    // repeated filter is reported as finished, which is the single
                                    // report expected.
                                    const auto queueAll = [&l] {
                                        l.setFilter(1);
                                        l.moveDisplay(5000);
                                        l.switchLights(true);
                                    };
                                    queueAll();
                                    l.clearQueue();
                                    queueAll();  // all three again
                                    queueAll();  // remembered now: nothing
                                },
                                3, 1}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST(SenderRefusals, RefusedValuesAreLoggedAndNothingIsQueued) {
    MainWindowStub window;
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    ZentraCom link(&window, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    LinkReports reports;
    reports.attach(link);
    // Five refused calls, each of which must leave one log line, in the order of the calls.
    link.moveDisplay(std::numeric_limits<double>::quiet_NaN());
    link.moveDisplay(1e12);
    link.moveDisplay(-5.0);
    // A name that would lead out of the "images/" folder put in front of it.
    link.displayImage(QStringLiteral("../etc/passwd"));
    // The length is given because the name has a zero character inside: "a", the zero and "b.png"
    // make 7. Without it the string would end after "a".
    link.displayImage(QString::fromUtf8("a\0b.png", 7));
    EXPECT_TRUE(link.queuedPackets().isEmpty());
    const QStringList lines = reports.log.lines();
    // Fatal, as the checks below index all five lines.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("position out of range: nan")));
    // The position is written out in full, without an exponent.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("position out of range: 1000000000000")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("position out of range: -5")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("picture name refused: \"../etc/passwd\"")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("picture name refused: \"a\\u0000b.png\"")));
}

// The link thread is not started here, so it is the `heightUp()` call itself that clears the flag,
// before anything is sent. Code that looks at `readyShown` right after queueing a command
// therefore does not see the ready state from before.
TEST(SenderStatus, TheFirstQueuedCommandClearsReady) {
    MainWindowStub window;
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    ZentraCom link(&window, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    EXPECT_TRUE(link.readyShown.load());
    link.heightUp();
    EXPECT_FALSE(link.readyShown.load());
}

}  // namespace
