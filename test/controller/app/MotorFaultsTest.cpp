// Motor commands of the running controller while the motor module
// misbehaves, with tmcl-sim's faults switched on as it runs: a refused move,
// a motor that stops arriving, a reference search that fails part way, a
// module gone silent, and a stop while a command waits on its module.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthClientTest.h"

using namespace linktest;
using namespace plinthtest;
using tmclsim::LoggedFrame;
using Clock = std::chrono::steady_clock;

namespace {

enum : std::uint8_t { ROR = 1, MST = 3, MVP = 4, GAP = 6 };

bool is(const LoggedFrame& f, std::uint8_t instruction, std::uint8_t motor) {
    return f[1] == instruction && f[3] == motor;
}

class MotorFaults : public PlinthClientTest {
protected:
    explicit MotorFaults(RigOptions options = {}) : PlinthClientTest(std::move(options)) {}
    void SetUp() override { startAndConnect(); }
    void fault(const std::vector<std::string>& options) {
        for (const std::string& o : options) ASSERT_TRUE(rig_.sim().command(o)) << o;
    }
    // The frames PLINTH sends while the request is carried out.
    std::vector<LoggedFrame> framesOf(const Bytes& request, const Words& answers) {
        const std::size_t before = rig_.sim().requests().size();
        EXPECT_EQ(exchange(client_, request, static_cast<int>(answers.size())), answers);
        const std::vector<LoggedFrame> all = rig_.sim().requests();
        return std::vector<LoggedFrame>(all.begin() + static_cast<long>(before), all.end());
    }
};

// The module refuses the move itself (status 4): RE_FAIL comes at once, with
// no polling for an arrival and no time-out; without the fault the next
// move goes through.
TEST_F(MotorFaults, RefusedMoveFailsAtOnce) {
    fault({"--fault=bad-status", "--fault-instruction=4"});
    const auto sent = Clock::now();
    const std::vector<LoggedFrame> frames = framesOf(packet("MOVE_DISPLAY", u32(100000)), {"RE_RECEIVED", "RE_FAIL"});
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5));  // the time-out would take 10
    const auto move = std::find_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return is(f, MVP, 1); });
    ASSERT_NE(move, frames.end());
    ASSERT_EQ(frames.end() - move, 3);  // the move, a stop, one position read
    EXPECT_TRUE(is(move[1], MST, 1));
    EXPECT_TRUE(is(move[2], GAP, 1));
    EXPECT_EQ(rig_.countInLog("Timeout occurs"), 0u);

    fault({"--fault=none"});
    framesOf(packet("MOVE_DISPLAY", u32(100000)), {"RE_RECEIVED", "RE_SUCCESS"});
}

// The height motor starts at 200 full steps, beyond its right limit switch
// (at 50), where the controller learns its position on a first command.
class HeightBeyondItsSwitch : public MotorFaults {
protected:
    HeightBeyondItsSwitch() : MotorFaults(options()) {}
    static RigOptions options() {
        RigOptions o;
        o.simOptions = {"--start=0:12800"};
        return o;
    }
};

// A move that stops arriving: after the 10 s time-out the motor is stopped
// and its real position becomes the last position. The next move's
// limit-switch rule works from it: from 150 steps, with the switch active, a
// target of 175 lies beyond the switch and is not moved to (from the stale
// 200 it would have been).
TEST_F(HeightBeyondItsSwitch, TimedOutMoveStopsTheMotorAndTheNextMoveStartsFromWhereItStopped) {
    // Switch active and 150 beyond it, seen from 0: no move; the real 200 is kept.
    std::vector<LoggedFrame> frames = framesOf(packet("ADJUST_HEIGHT", u32(150)), {"RE_RECEIVED", "RE_SUCCESS"});
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return is(f, MVP, 0); }), 0);

    // Towards 60: the motor moves two frames' worth (50 steps), then stalls.
    const std::size_t sentSoFar = rig_.sim().requests().size();
    fault({"--fault=never-arrive", "--fault-motor=0", "--fault-after=" + std::to_string(sentSoFar + 5)});
    frames = framesOf(packet("ADJUST_HEIGHT", u32(60)), {"RE_RECEIVED", "RE_FAIL"});
    EXPECT_TRUE(rig_.waitForLog("[PLINTH] getMotorActualPos Timeout occurs after 10000 ms (MotNo 0)"));
    const auto move = std::find_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return is(f, MVP, 0); });
    ASSERT_NE(move, frames.end());
    const auto stop = std::find_if(move, frames.end(), [](const LoggedFrame& f) { return is(f, MST, 0); });
    ASSERT_NE(stop, frames.end());
    ASSERT_NE(stop + 1, frames.end());
    EXPECT_TRUE(is(stop[1], GAP, 0));  // where it really stopped

    fault({"--fault=none"});
    frames = framesOf(packet("ADJUST_HEIGHT", u32(175)), {"RE_RECEIVED", "RE_SUCCESS"});
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return is(f, MVP, 0); }), 0);
    // Back behind the switch is allowed as ever.
    frames = framesOf(packet("ADJUST_HEIGHT", u32(100)), {"RE_RECEIVED", "RE_SUCCESS"});
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return is(f, MVP, 0); }), 1);
}

// The display's switch cannot be read while both motors search: CALIBRATE
// answers RE_FAIL and both motors it set rotating are stopped. Without the
// fault the next search succeeds.
TEST_F(MotorFaults, FailedCalibrationStopsEveryMotorItStarted) {
    fault({"--fault=bad-status", "--fault-instruction=6", "--fault-motor=1"});
    const std::vector<LoggedFrame> frames = framesOf(packet("CALIBRATE", {6}), {"RE_RECEIVED", "RE_FAIL"});
    for (std::uint8_t motor : {1, 2}) {
        SCOPED_TRACE(static_cast<int>(motor));
        const auto start =
            std::find_if(frames.begin(), frames.end(), [&](const LoggedFrame& f) { return is(f, ROR, motor); });
        ASSERT_NE(start, frames.end());
        EXPECT_NE(std::find_if(start, frames.end(), [&](const LoggedFrame& f) { return is(f, MST, motor); }),
                  frames.end());
    }
    fault({"--fault=none"});
    framesOf(packet("CALIBRATE", {6}), {"RE_RECEIVED", "RE_SUCCESS"});
}

// A module gone silent fails every motor command, and one line says which
// motor did not answer during which command and how long PLINTH waited: at
// least about the motor port's 500 ms for each request it left unanswered, and no
// longer than the command took. Without the fault the command goes through
// and says nothing of the kind.
struct SilentCase {
    const char* command;
    Bytes payload;
    const char* motors;
};

TEST_F(MotorFaults, ASilentModuleFailsEachMotorCommandWithOneLineNamingMotorCommandAndWait) {
    const SilentCase cases[] = {
        {"MOVE_DISPLAY", u32(100000), "motor 1 (display)"},
        {"SET_FILTER", {2}, "motor 2 (filter)"},
        {"ADJUST_HEIGHT", u32(20), "motor 0 (height)"},
        {"HEIGHT_UP", {}, "motor 0 (height)"},
        {"HEIGHT_DOWN", {}, "motor 0 (height)"},
        {"HEIGHT_STOP", {}, "motor 0 (height)"},
        {"CALIBRATE", {6}, "motor 1 (display)"},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.command);
        const std::size_t logged = rig_.log().size();
        fault({"--fault=silence"});
        const auto sent = Clock::now();
        framesOf(packet(c.command, c.payload), {"RE_RECEIVED", "RE_FAIL"});
        const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        fault({"--fault=none"});

        const std::string text = rig_.log().substr(logged);
        const std::string prefix = "The motor module did not answer ";
        const std::size_t at = text.find(prefix);
        ASSERT_NE(at, std::string::npos) << text;
        ASSERT_EQ(text.find(prefix, at + 1), std::string::npos) << "more than one line\n" << text;
        const std::string found = text.substr(at + prefix.size(), text.find('\n', at) - at - prefix.size());
        const std::size_t during = found.find(" during ");
        const std::size_t colon = found.find(": ", during == std::string::npos ? 0 : during);
        ASSERT_NE(during, std::string::npos) << found;
        ASSERT_NE(colon, std::string::npos) << found;
        EXPECT_EQ(found.substr(0, during), c.motors);
        EXPECT_EQ(found.substr(during + 8, colon - during - 8), c.command);
        long requests = -1;
        long waitedMs = -1;
        ASSERT_EQ(std::sscanf(found.c_str() + colon + 2, "%ld of its requests unanswered, %ld ms waited", &requests,
                              &waitedMs),
                  2)
            << found;
        EXPECT_GE(requests, 1);
        EXPECT_GE(waitedMs, requests * 400);  // the port's wait, give or take its clock
        EXPECT_LE(waitedMs, tookMs);

        const std::size_t answered = rig_.log().size();
        framesOf(packet(c.command, c.payload), {"RE_RECEIVED", "RE_SUCCESS"});
        EXPECT_EQ(rig_.log().substr(answered).find("did not answer"), std::string::npos);
    }
}

// A stop that lands while a motor command waits on its module is served at
// once: here 3 s into a wait for motors that never arrive (tmcl-sim's
// never-arrive: every poll answered, no motor moving), which would last the
// command's whole bound otherwise (60 s for a reference search, 10 s for a
// move). Every motor it set going is sent its stop, a client that waits gets
// its failed answer, and PLINTH ends as on any stop: by the signal, or with 0
// for the console's quit key.
enum class StopBy { Signal, QuitKey };

struct StopCase {
    const char* name;
    const char* command;  // nullptr: the start-up's own reference search
    Bytes payload;
    std::vector<std::uint8_t> motors;  // the motors it sets going
    StopBy by;
    const char* line;  // PLINTH's line of the stop
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopInAWait : public PlinthClientTest, public ::testing::WithParamInterface<StopCase> {
protected:
    StopInAWait() : PlinthClientTest(options()) {}
    static RigOptions options() {
        RigOptions o;
        if (GetParam().command == nullptr) o.simOptions = {"--fault=never-arrive"};
        return o;
    }
    // Whether every one of motors has been sent a frame of one of the
    // instructions among frames.
    static bool eachSent(const std::vector<LoggedFrame>& frames, const std::vector<std::uint8_t>& motors,
                         std::vector<std::uint8_t> instructions) {
        return std::all_of(motors.begin(), motors.end(), [&](std::uint8_t motor) {
            return std::any_of(frames.begin(), frames.end(), [&](const LoggedFrame& f) {
                return f[3] == motor && std::find(instructions.begin(), instructions.end(), f[1]) != instructions.end();
            });
        });
    }
    std::vector<LoggedFrame> framesFrom(std::size_t first) {
        const std::vector<LoggedFrame> all = rig_.sim().requests();
        return std::vector<LoggedFrame>(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
    }
};

TEST_P(StopInAWait, IsServedAtOnceWithTheMotorsStoppedAndTheClientAnswered) {
    const StopCase& c = GetParam();
    std::size_t from = 0;
    if (c.command) {
        startAndConnect();
        // Off the switches the start-up's search left them on.
        ASSERT_EQ(exchange(client_, packet("MOVE_DISPLAY", u32(100000)), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
        ASSERT_EQ(exchange(client_, packet("SET_FILTER", {2}), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
        ASSERT_TRUE(rig_.sim().command("--fault=never-arrive"));
        from = rig_.sim().requests().size();
        ASSERT_TRUE(writeBytes(client_, packet(c.command, c.payload)));
        const Answer received = readAnswer(client_, 10000);
        ASSERT_TRUE(received.ok) << rig_.log();
        EXPECT_EQ(received.command, "RE_RECEIVED");
    } else {
        ASSERT_TRUE(rig_.start());
    }
    // The motors are under way, and the wait for them has begun.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
    while (!eachSent(framesFrom(from), c.motors, {ROR, MVP}) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(eachSent(framesFrom(from), c.motors, {ROR, MVP})) << rig_.log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(rig_.running()) << rig_.log();
    const std::size_t atStop = rig_.sim().requests().size();
    const std::vector<LoggedFrame> before = framesFrom(from);
    for (std::uint8_t motor : c.motors)
        EXPECT_EQ(std::count_if(before.begin(), before.end(), [&](const LoggedFrame& f) { return is(f, MST, motor); }),
                  0)
            << "motor " << int(motor) << " was stopped before the stop";

    const Clock::time_point stopped = Clock::now();
    if (c.by == StopBy::Signal)
        rig_.signal(SIGTERM);
    else
        ASSERT_TRUE(rig_.console().send("q"));
    if (c.command) {
        const Answer answer = readAnswer(client_, 10000);
        EXPECT_TRUE(answer.ok) << rig_.log();
        EXPECT_EQ(answer.command, "RE_FAIL");
    }
    const int status = rig_.waitExit(20000);
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped).count();
    if (c.by == StopBy::Signal) {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(rig_.endSignal(), SIGTERM);
    } else {
        EXPECT_EQ(status, 0);
    }
    // Served within about a second; the wait's own bound is at least 7 s
    // further off.
    EXPECT_LT(tookMs, 4000) << rig_.log();
    std::printf("%s: ended %lld ms after the stop\n", c.name, static_cast<long long>(tookMs));
    EXPECT_TRUE(eachSent(framesFrom(atStop), c.motors, {MST})) << rig_.log();
    EXPECT_NE(rig_.log().find(c.line), std::string::npos) << rig_.log();
    EXPECT_EQ(rig_.countInLog("Timeout occurs"), 0u) << rig_.log();
}

INSTANTIATE_TEST_SUITE_P(Cases, StopInAWait,
                         ::testing::Values(StopCase{"CalibrateBySignal",
                                                    "CALIBRATE",
                                                    {6},
                                                    {1, 2},
                                                    StopBy::Signal,
                                                    "[PLINTH] A stop ends the reference search (MotNo 1)"},
                                           StopCase{"CalibrateByQuitKey",
                                                    "CALIBRATE",
                                                    {6},
                                                    {1, 2},
                                                    StopBy::QuitKey,
                                                    "[PLINTH] A stop ends the reference search (MotNo 1)"},
                                           StopCase{"MoveBySignal",
                                                    "MOVE_DISPLAY",
                                                    u32(300000),
                                                    {1},
                                                    StopBy::Signal,
                                                    "[PLINTH] A stop ends the move (MotNo 1)"},
                                           StopCase{"StartUpSearchBySignal",
                                                    nullptr,
                                                    {},
                                                    {1, 2},
                                                    StopBy::Signal,
                                                    "[PLINTH] A stop ends the reference search (MotNo 1)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
