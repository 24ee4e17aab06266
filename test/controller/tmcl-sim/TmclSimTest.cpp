/*
 * Checks a simulated TMCL motor module from two sides. The port tests start the simulator with
 * option strings, open the device path it offers and call MotorUnit on it, so they see the codes
 * and values a controller would get. The model tests skip process and port: they hand nine-byte
 * request frames straight to SimModule::handle and read status and value out of the reply. The
 * last test feeds bad strings to the option parser alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "plinth/tools/tmcl-sim/SimModule.h"
#include "plinth/tools/tmcl-sim/SimOptions.h"
#include "TmclSimProcess.h"
#include "plinth/motors/MotorUnit.h"

namespace {

using plinth::ComHandle;
using plinth::kNoPort;
using tmclsim::Bytes;
using tmclsim::TmclSimProcess;

// ------------------------------------------- through the controller's port

class SimOnPort : public ::testing::Test {
protected:
    // Each test calls this first with its own options; ok() is checked before the open because the
    // device path comes from the simulator.
    void start(const std::vector<std::string>& options) {
        sim = std::make_unique<TmclSimProcess>(options);
        ASSERT_TRUE(sim->ok()) << TmclSimProcess::binaryPath();
        ASSERT_EQ(0, plinth::openMotorComPort(port, sim->devicePath()));
    }
    // Runs before the fixture's members are destroyed, so the port is closed while sim still
    // exists. It also runs when start() failed early, with port still kNoPort.
    void TearDown() override { plinth::closeComPort(port); }

    std::unique_ptr<TmclSimProcess> sim;
    ComHandle port = kNoPort;
    plinth::MotorUnit motors;
};

struct FaultCase {
    const char* name;
    std::vector<std::string> options;
    int result;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// SimOnPort already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SimFault : public SimOnPort, public ::testing::WithParamInterface<FaultCase> {};

// The same position query runs under every fault. A short reply gives the same -4 as no reply at
// all, and a fault limited to motor 2 leaves this query at 0.
TEST_P(SimFault, GivesTheExchangeItsCode) {
    start(GetParam().options);
    std::int32_t value = 0;
    EXPECT_EQ(GetParam().result, motors.getActualPos(port, plinth::MotorDisplay, value));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Modes, SimFault,
    ::testing::Values(FaultCase{"None", {}, 0},
                      FaultCase{"Silence", {"--fault=silence"}, -4},
                      FaultCase{"ShortReply", {"--fault=short"}, -4},
                      FaultCase{"WrongAddress", {"--fault=wrong-address"}, -1},
                      FaultCase{"WrongInstruction", {"--fault=wrong-instruction"}, -2},
                      FaultCase{"BadStatus", {"--fault=bad-status"}, -6},
                      FaultCase{"BadStatusOnAnotherMotor", {"--fault=bad-status", "--fault-motor=2"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct VersionCase {
    const char* name;
    std::vector<std::string> options;
    int result;
    std::u16string text;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class SimVersion : public SimOnPort, public ::testing::WithParamInterface<VersionCase> {};

// A failed query must leave the text empty. The bad-status option, which makes getActualPos return
// -6, changes neither result nor text here.
TEST_P(SimVersion, AnswersTheVersionQueryWithEightCharacters) {
    start(GetParam().options);
    std::u16string text;
    EXPECT_EQ(GetParam().result, motors.getVersion(port, text));
    EXPECT_EQ(GetParam().text, text);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimVersion,
                         ::testing::Values(VersionCase{"Default", {}, 0, u"3110V200"},
                                           VersionCase{"Given", {"--version=TMCM0042"}, 0, u"TMCM0042"},
                                           VersionCase{
                                               "StatusFaultDoesNotApply", {"--fault=bad-status"}, 0, u"3110V200"},
                                           VersionCase{"Silence", {"--fault=silence"}, -4, u""},
                                           VersionCase{"ShortReply", {"--fault=short"}, -4, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimOnPort, StatusFaultOnHeightStopAloneLeavesTheRestWorking) {
    // The filters combine: stop on the display motor differs in motor and rotate on the height
    // motor in instruction, so both succeed.
    start({"--fault=bad-status", "--fault-instruction=3", "--fault-motor=0"});
    EXPECT_EQ(-6, motors.stop(port, plinth::MotorHeight));
    EXPECT_EQ(0, motors.stop(port, plinth::MotorDisplay));
    EXPECT_EQ(0, motors.rotate(port, plinth::MotorHeight, plinth::RotateRight, 8));
}

TEST_F(SimOnPort, FaultBeginsAfterTheFramesAnsweredNormally) {
    start({"--fault=wrong-address", "--fault-after=2"});
    EXPECT_EQ(0, motors.stop(port, 0));
    EXPECT_EQ(0, motors.stop(port, 0));
    EXPECT_EQ(-1, motors.stop(port, 0));
}

TEST_F(SimOnPort, OptionLinesOnItsInputChangeTheFaultAtRunTime) {
    start({});
    EXPECT_EQ(0, motors.stop(port, 1));
    ASSERT_TRUE(sim->command("--fault=wrong-instruction"));
    EXPECT_EQ(-2, motors.stop(port, 1));
    ASSERT_TRUE(sim->command("fault=none"));
    EXPECT_EQ(0, motors.stop(port, 1));
    // A refused line returns false: an unknown fault mode, and also the log option, which is not
    // accepted at run time.
    EXPECT_FALSE(sim->command("--fault=sometimes"));
    EXPECT_FALSE(sim->command("--log=/elsewhere"));
}

TEST_F(SimOnPort, LogsEveryFrameBothWays) {
    start({});
    ASSERT_EQ(0, motors.stop(port, 0));
    std::vector<std::string> frames;
    for (const auto& line : sim->logLines())
        if (line.rfind("rx ", 0) == 0 || line.rfind("tx ", 0) == 0) frames.push_back(line);
    // The last byte is the sum of the eight before it, modulo 256: 01+03 = 04 for the request,
    // 02+01+64+03 = 6A for the reply. The reply's third byte, 64 hex, is status 100, success.
    EXPECT_EQ((std::vector<std::string>{"rx 01 03 00 00 00 00 00 00 04", "tx 02 01 64 03 00 00 00 00 6A"}), frames);
}

TEST_F(SimOnPort, DropsAnIncompleteFrameAndAnswersTheNextWholeOne) {
    start({});
    const std::uint8_t half[] = {1, 3, 0, 0};
    ASSERT_EQ(0, plinth::writeComPort(port, half, 4));
    // Without the pause, the first five bytes of the next request would complete the four sent
    // here into one wrong frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // well past the simulator's 100 ms
    EXPECT_EQ(0, motors.stop(port, 2));
    EXPECT_EQ(1u, sim->requests().size());
}

// The position moves up to 100 towards the target per query, and the last step is cut to the 50
// that remain, so it never overshoots -250.
TEST_F(SimOnPort, MovingMotorAdvancesPerFrameUntilItArrives) {
    start({"--speed=100"});
    ASSERT_EQ(0, motors.moveTo(port, 1, -250));
    std::int32_t p = 0;
    ASSERT_EQ(0, motors.getActualPos(port, 1, p));
    EXPECT_EQ(-100, p);
    ASSERT_EQ(0, motors.getActualPos(port, 1, p));
    EXPECT_EQ(-200, p);
    ASSERT_EQ(0, motors.getActualPos(port, 1, p));
    EXPECT_EQ(-250, p);
    ASSERT_EQ(0, motors.getActualPos(port, 1, p));
    EXPECT_EQ(-250, p);
}

// ------------------------------------------------------------ the model

Bytes request(std::uint8_t address, std::uint8_t instruction, std::uint8_t type, std::uint8_t motor,
              std::int32_t value) {
    const tmclsim::LoggedFrame f = tmclsim::tmclFrame(instruction, type, motor, value, address);
    return Bytes(f.begin(), f.end());
}

// When answered is false, status and value are only zero fillers.
struct ModelReply {
    bool answered;
    std::uint8_t status;
    std::int32_t value;
};

// handle() gets a bare pointer, so the frame must hold all nine bytes. The value is big-endian in
// bytes 4 to 7 and is assembled unsigned, so a set top bit is not shifted into a sign: FF FF FF 9C
// becomes -100.
ModelReply send(tmclsim::SimModule& module, Bytes frame) {
    std::string note;
    const Bytes r = module.handle(frame.data(), note);
    if (r.size() != 9) return {false, 0, 0};
    return {true, r[2],
            static_cast<std::int32_t>((std::uint32_t(r[4]) << 24) | (std::uint32_t(r[5]) << 16) |
                                      (std::uint32_t(r[6]) << 8) | r[7])};
}

TEST(SimModel, RefusesMalformedRequestsByTmclStatus) {
    tmclsim::SimModule module{tmclsim::SimOptions{}};
    Bytes badSum = request(1, 6, 1, 0, 0);
    // Flipping all bits ensures a mismatch: the right sum 08 becomes F7.
    badSum[8] ^= 0xFF;
    struct Case {
        const char* name;
        Bytes frame;
        bool answered;
        std::uint8_t status;
    };
    // Each row breaks one thing in a request. A wrong address gets silence rather than a status,
    // since the frame is meant for another module.
    const Case cases[] = {
        {"checksum", badSum, true, 1},
        {"instruction", request(1, 99, 0, 0, 0), true, 2},
        {"parameter", request(1, 6, 77, 0, 0), true, 3},
        {"read-only parameter", request(1, 5, 10, 0, 1), true, 3},
        {"motor", request(1, 6, 1, 3, 0), true, 4},
        {"other module", request(2, 6, 1, 0, 0), false, 0},
    };
    for (const Case& c : cases) {
        const ModelReply r = send(module, c.frame);
        EXPECT_EQ(c.answered, r.answered) << c.name;
        if (c.answered) {
            EXPECT_EQ(c.status, r.status) << c.name;
        }
    }
}

TEST(SimModel, RightSwitchStopsAMotorUnlessDisabledAndStaysPutWhenZeroIsMoved) {
    tmclsim::SimOptions options;
    options.speed = 1000;
    options.switchAt = {{2500, 2500, 2500}};
    tmclsim::SimModule module(options);
    ASSERT_EQ(100, send(module, request(1, 1, 0, 0, 511)).status);  // rotate right
    // The reads are what move the motor: 1000, 2000, then 2500, where the switch holds it for the
    // remaining two.
    for (int i = 0; i < 5; ++i) send(module, request(1, 6, 1, 0, 0));
    EXPECT_EQ(2500, module.position(0));
    EXPECT_EQ(1, send(module, request(1, 6, 10, 0, 0)).value);

    // Zeroing at the switch moves the count, not the switch.
    ASSERT_EQ(100, send(module, request(1, 5, 1, 0, 0)).status);
    // The motor was never told to stop, so a switch left at 2500 in the new count would let it run
    // on and read 1000 here.
    EXPECT_EQ(0, send(module, request(1, 6, 1, 0, 0)).value);
    EXPECT_EQ(1, send(module, request(1, 6, 10, 0, 0)).value);

    // With the switch disabled the motor runs past it.
    ASSERT_EQ(100, send(module, request(1, 5, 12, 1, 1)).status);
    ASSERT_EQ(100, send(module, request(1, 1, 0, 1, 511)).status);
    // Four reads give four steps of 1000; the rotate request itself adds none.
    for (int i = 0; i < 4; ++i) send(module, request(1, 6, 1, 1, 0));
    EXPECT_EQ(4000, module.position(1));
}

TEST(SimOptions, RefusesMalformedOptions) {
    // applyOption returns an empty string on success, so any text means refusal. Motor 3 is out of
    // range, as motors run from 0 to 2, and 300 does not fit a status byte.
    for (const char* bad : {"--speed=0", "--speed=fast", "--switch=3:10", "--switch=1", "--start=x:1",
                            "--fault=sometimes", "--fault-after=-1", "--fault-status=300", "--colour=red"}) {
        tmclsim::SimOptions o;
        tmclsim::Changed changed;
        int motor = 0;
        EXPECT_FALSE(tmclsim::applyOption(o, bad, changed, motor, false).empty()) << bad;
    }
}

}  // namespace
