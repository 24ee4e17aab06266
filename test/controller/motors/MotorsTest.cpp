#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "MotorHarness.h"

namespace plinth {
namespace {

using testing::FastClock;
using testing::hexFrame;
using testing::LoggedFrame;
using testing::MotorHarness;
using testing::tmclFrame;
using testing::toHex;

enum : std::uint8_t { ROR = 1, MST = 3, MVP = 4, SAP = 5, GAP = 6 };

// ---------------------------------------------------------------- frames

struct FrameCase {
    const char* name;
    std::function<int(MotorUnit&, ComHandle)> run;
    std::vector<const char*> frames;  // what the operation sends first
    bool only;                        // and nothing else
};

class MotorFrames : public MotorHarness {};

TEST_F(MotorFrames, EveryOperationSendsItsTmclFrames) {
    std::int32_t value = 0;
    std::u16string version;
    const FrameCase cases[] = {
        {"HEIGHT_UP",
         [](MotorUnit& u, ComHandle p) { return u.rotate(p, MotorHeight, RotateRight, 8); },
         {"01 01 00 00 00 00 07 FF 08"},
         true},
        {"HEIGHT_DOWN",
         [](MotorUnit& u, ComHandle p) { return u.rotate(p, MotorHeight, RotateLeft, 8); },
         {"01 02 00 00 00 00 07 FF 09"},
         true},
        {"HEIGHT_STOP",
         [](MotorUnit& u, ComHandle p) { return u.stop(p, MotorHeight); },
         {"01 03 00 00 00 00 00 00 04"},
         true},
        {"motorMoveTo",
         [](MotorUnit& u, ComHandle p) { return u.moveTo(p, MotorDisplay, -1000); },
         {"01 04 00 01 FF FF FC 18 18"},
         true},
        {"setMotorMaxSpeed",
         [](MotorUnit& u, ComHandle p) { return u.setMaxSpeed(p, MotorDisplay, 2047); },
         {"01 05 04 01 00 00 07 FF 11"},
         true},
        {"setMotorMaxAccel",
         [](MotorUnit& u, ComHandle p) { return u.setMaxAccel(p, MotorFilter, 512); },
         {"01 05 05 02 00 00 02 00 0F"},
         true},
        {"setMotorRampMode",
         [](MotorUnit& u, ComHandle p) { return u.setRampMode(p, MotorFilter, 0); },
         {"01 05 8A 02 00 00 00 00 92"},
         true},
        {"setMotorActualPos",
         [](MotorUnit& u, ComHandle p) { return u.setActualPos(p, MotorDisplay, 0); },
         {"01 05 01 01 00 00 00 00 08"},
         true},
        {"getMotorActualPos",
         [&](MotorUnit& u, ComHandle p) { return u.getActualPos(p, MotorDisplay, value); },
         {"01 06 01 01 00 00 00 00 09"},
         true},
        {"searchMotorRefPosStatus",
         [&](MotorUnit& u, ComHandle p) { return u.searchRefPosStatus(p, MotorFilter, value); },
         {"01 06 0A 02 00 00 00 00 13"},
         true},
        {"getMotorVersion",
         [&](MotorUnit& u, ComHandle p) { return u.getVersion(p, version); },
         {"01 88 00 00 00 00 00 00 89"},
         true},
        {"SET_FILTER 3",
         [](MotorUnit& u, ComHandle p) { return u.setFilter(p, 3); },
         {"01 05 04 02 00 00 03 FF 0E", "01 05 05 02 00 00 02 00 0F", "01 05 8A 02 00 00 00 00 92",
          "01 06 0A 02 00 00 00 00 13", "01 04 00 02 FF FF DA 80 5F"},
         false},
        {"MOVE_DISPLAY 100 mm",
         [](MotorUnit& u, ComHandle p) { return u.moveDisplay(p, 100000, 0); },
         {"01 05 04 01 00 00 07 FF 11", "01 06 0A 01 00 00 00 00 12", "01 04 00 01 FF FA C9 D6 9E"},
         false},
        {"ADJUST_HEIGHT -100",
         [](MotorUnit& u, ComHandle p) { return u.adjustHeight(p, static_cast<std::uint32_t>(-100), 0); },
         {"01 05 04 00 00 00 07 FF 10", "01 06 0A 00 00 00 00 00 11", "01 04 00 00 FF FF E7 00 EA"},
         false},
        {"CALIBRATE 2",
         [](MotorUnit& u, ComHandle p) { return u.calibrate(p, 2); },
         {"01 01 00 01 00 00 05 FF 07"},
         false},
        {"CALIBRATE 4",
         [](MotorUnit& u, ComHandle p) { return u.calibrate(p, 4); },
         {"01 01 00 02 00 00 01 FF 04"},
         false},
    };
    startSim();
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        MotorUnit unit;  // each operation from where a new unit starts
        const std::size_t before = sent().size();
        EXPECT_EQ(0, c.run(unit, port));
        const auto frames = sentSince(before);
        ASSERT_GE(frames.size(), c.frames.size());
        if (c.only) {
            EXPECT_EQ(c.frames.size(), frames.size());
        }
        for (std::size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(c.frames[i], toHex(frames[i])) << "frame " << i;
    }
    EXPECT_EQ(u"3110V200", version);
}

// ---------------------------------------------------------- initialisation

class MotorInit : public MotorHarness {};

TEST_F(MotorInit, SetsCurrentsSearchModesAndSwitchesInOrder) {
    startSim();
    ASSERT_EQ(0, motors.init(port));
    const std::vector<LoggedFrame> expected = {
        tmclFrame(SAP, 6, 0, 153), tmclFrame(SAP, 6, 1, 85),  tmclFrame(SAP, 6, 2, 85),  tmclFrame(SAP, 7, 0, 68),
        tmclFrame(SAP, 7, 1, 42),  tmclFrame(SAP, 7, 2, 42),  tmclFrame(SAP, 193, 0, 1), tmclFrame(SAP, 193, 1, 2),
        tmclFrame(SAP, 193, 2, 2), tmclFrame(GAP, 193, 0, 0), tmclFrame(GAP, 193, 1, 0), tmclFrame(GAP, 193, 2, 0),
        tmclFrame(SAP, 12, 0, 0),  tmclFrame(SAP, 12, 1, 0),  tmclFrame(SAP, 12, 2, 0),  tmclFrame(SAP, 13, 0, 0),
        tmclFrame(SAP, 13, 1, 1),  tmclFrame(SAP, 13, 2, 1),
    };
    EXPECT_EQ(expected, sent());
}

TEST_F(MotorInit, StopsAtTheFirstFailingExchangeWithItsCode) {
    startSim({"--fault=bad-status", "--fault-after=4"});
    EXPECT_EQ(-6, motors.init(port));
    EXPECT_EQ(5u, sent().size());
}

// ----------------------------------------------------- limit-switch rule

struct SwitchCase {
    const char* name;
    const char* start;      // height motor position in the module, microsteps
    const char* switchAt;   // its right limit switch
    std::int32_t previous;  // full steps
    std::int32_t target;    // full steps
    bool moves;             // a move to the target is sent
    bool stopsAtSwitch;     // the motor is stopped on the way
    std::int32_t position;  // result, full steps
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class MotorLimitSwitch : public MotorHarness, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MotorLimitSwitch, DecidesWhetherAndHowFarTheMotorMoves) {
    const SwitchCase& c = GetParam();
    startSim({std::string("--start=0:") + c.start, std::string("--switch=0:") + c.switchAt});
    std::int32_t position = -1;
    EXPECT_EQ(0, motors.runMotor(port, MotorHeight, c.previous, static_cast<std::uint32_t>(c.target), position, 8));
    EXPECT_EQ(c.position, position);
    const auto frames = sent();
    EXPECT_EQ(c.moves ? 1u : 0u, countInstruction(frames, MVP, MotorHeight));
    EXPECT_EQ(c.stopsAtSwitch ? 1u : 0u, countInstruction(frames, MST, MotorHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotorLimitSwitch,
    ::testing::Values(SwitchCase{"ActiveSwitchAndTargetBeyondIt", "3200", "3200", 50, 100, false, false, 50},
                      SwitchCase{"ActiveSwitchAndTargetBehindIt", "3200", "3200", 50, 10, true, false, 10},
                      SwitchCase{"SwitchReachedOnTheWay", "0", "3200", 0, 100, true, true, 50},
                      SwitchCase{"SwitchOutOfTheWay", "0", "640000", 0, 100, true, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorHarness, UnknownMotorIsRefusedWithoutAFrame) {
    startSim();
    std::int32_t position = 0;
    EXPECT_EQ(-2, motors.runMotor(port, 3, 0, 0, position, 8));
    EXPECT_TRUE(sent().empty());
}

// A motor port that is not open: every request fails to go out, and each
// command that depends on it fails at once instead of waiting for time-outs.
TEST_F(MotorHarness, WithoutAPortEveryExchangeFailsToWrite) {
    std::int32_t value = 0;
    std::u16string version;
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"motorRotate", [this] { return motors.rotate(kNoPort, MotorHeight, RotateRight, 8); }},
        {"motorStop", [this] { return motors.stop(kNoPort, MotorHeight); }},
        {"motorMoveTo", [this] { return motors.moveTo(kNoPort, MotorDisplay, 0); }},
        {"setMotorActualPos", [this] { return motors.setActualPos(kNoPort, MotorDisplay, 0); }},
        {"getMotorActualPos", [&] { return motors.getActualPos(kNoPort, MotorDisplay, value); }},
        {"getMotorVersion", [&] { return motors.getVersion(kNoPort, version); }},
        {"initMotors", [this] { return motors.init(kNoPort); }},
        {"MOVE_DISPLAY", [this] { return motors.moveDisplay(kNoPort, 100000, 0); }},
        {"SET_FILTER", [this] { return motors.setFilter(kNoPort, 1); }},
    };
    for (const auto& [name, run] : cases) EXPECT_EQ(-5, run()) << name;
    EXPECT_EQ(-1, motors.calibrate(kNoPort, 6));
    EXPECT_EQ(0, motors.lastDisplayPosition());
    EXPECT_EQ(0, motors.lastFilterPosition());
}

TEST_F(MotorHarness, AMoveWhoseSwitchStateCannotBeReadFailsWithoutMoving) {
    startSim({"--fault=bad-status", "--fault-instruction=6"});
    EXPECT_EQ(-6, motors.moveDisplay(port, 100000, 0));
    EXPECT_EQ(0u, countInstruction(sent(), MVP, MotorDisplay));
    EXPECT_EQ(0, motors.lastDisplayPosition());
}

// ------------------------------------------------------------------ filter

struct FilterCase {
    const char* name;
    int offset;
    std::int32_t place;
    std::int32_t target;    // microsteps of the move sent
    std::int32_t position;  // remembered afterwards
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class MotorFilterTarget : public MotorHarness, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MotorFilterTarget, TakesOneTurnOffATargetAboveZero) {
    const FilterCase& c = GetParam();
    controllerConfig().motorFilterPositionOffset = c.offset;
    startSim({"--switch=2:1000000"});
    EXPECT_EQ(0, motors.setFilter(port, c.place));
    EXPECT_TRUE(contains(sent(), tmclFrame(MVP, 0, MotorFilter, c.target)));
    EXPECT_EQ(c.position, motors.lastFilterPosition());
}

INSTANTIATE_TEST_SUITE_P(Cases, MotorFilterTarget,
                         ::testing::Values(FilterCase{"Place3", 0, 3, -9600, -150},
                                           FilterCase{"Place3Offset200", 200, 3, -9600, -150},
                                           FilterCase{"Place0", 0, 0, 0, 0},
                                           FilterCase{"Place0Offset100", 100, 0, -6400, 0},
                                           FilterCase{"Place1Offset50EndsAtZero", 50, 1, 0, -50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorHarness, FilterPlaceOutsideZeroToThreeIsRefusedWithoutAFrame) {
    startSim();
    EXPECT_EQ(-1, motors.setFilter(port, 4));
    EXPECT_TRUE(sent().empty());
}

// ----------------------------------------------------------------- display

struct DisplayCase {
    const char* name;
    std::uint32_t distanceUm;
    int offset;
    std::int32_t target;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class MotorDisplayMove : public MotorHarness, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(MotorDisplayMove, MovesToTheDistanceAndRemembersWhereItArrived) {
    const DisplayCase& c = GetParam();
    controllerConfig().motorDisplayPositionOffset = c.offset;
    startSim({"--switch=1:1000000", "--speed=20000"});
    std::int32_t steps = 0;
    displayDistanceToSteps(c.distanceUm, steps);
    EXPECT_EQ(c.target, steps + c.offset * 64);
    EXPECT_EQ(0, motors.moveDisplay(port, c.distanceUm, 0));
    EXPECT_TRUE(contains(sent(), tmclFrame(MVP, 0, MotorDisplay, c.target)));
    EXPECT_EQ(c.target / 64 - c.offset, motors.lastDisplayPosition());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MotorDisplayMove,
                         ::testing::Values(DisplayCase{"Near100mm", 100000, 0, -341546},
                                           DisplayCase{"Zero", 0, 0, -553753},
                                           DisplayCase{"Beyond300mm", 300000, 0, 0},
                                           DisplayCase{"Beyond300mmWithOffset", 300000, 10, 640},
                                           DisplayCase{"LargestRequest", 0xFFFFFFFFu, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// -------------------------------------------------------- reference search

TEST_F(MotorHarness, CalibrateHeightBitAloneDoesNothing) {
    startSim();
    EXPECT_EQ(0, motors.calibrate(port, 1));
    EXPECT_TRUE(sent().empty());
}

TEST_F(MotorHarness, CalibrateSearchesDisplayThenFilterAndZeroesEach) {
    startSim({"--start=1:-5000", "--start=2:-700"});
    EXPECT_EQ(0, motors.calibrate(port, 7));
    const auto frames = sent();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(tmclFrame(ROR, 0, MotorDisplay, 1535), frames[0]);
    EXPECT_EQ(tmclFrame(ROR, 0, MotorFilter, 511), frames[1]);
    EXPECT_EQ(0u, countInstruction(frames, ROR, MotorHeight));
    const auto zeroDisplay = std::find(frames.begin(), frames.end(), tmclFrame(SAP, 1, MotorDisplay, 0));
    const auto zeroFilter = std::find(frames.begin(), frames.end(), tmclFrame(SAP, 1, MotorFilter, 0));
    ASSERT_NE(frames.end(), zeroDisplay);
    ASSERT_NE(frames.end(), zeroFilter);
    EXPECT_LT(zeroDisplay, zeroFilter);
    EXPECT_EQ(0, motors.lastDisplayPosition());
    EXPECT_EQ(0, motors.lastFilterPosition());
}

// --------------------------------------------------------------- time-outs

TEST_F(MotorHarness, AMoveThatNeverArrivesFailsAfterTenSeconds) {
    startSim({"--fault=never-arrive", "--fault-motor=1"});
    FastClock clock;
    EXPECT_EQ(kMotorTimedOut, motors.moveDisplay(port, 100000, 0));
    EXPECT_NE(logLines.end(), std::find(logLines.begin(), logLines.end(),
                                        "[PLINTH] getMotorActualPos Timeout occurs after 10000 ms (MotNo 1)\r\n"));
    EXPECT_EQ(0, motors.lastDisplayPosition());
    EXPECT_EQ(0, timerFlags[5]);
}

TEST_F(MotorHarness, AMoveEndsWithoutTimeOutWhileTheClockStands) {
    startSim();
    EXPECT_EQ(0, motors.setFilter(port, 2));
    EXPECT_EQ(-100, motors.lastFilterPosition());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MotorHarness, ASearchThatNeverReachesItsSwitchFailsAndKeepsThePosition) {
    startSim({"--fault=never-arrive", "--fault-motor=1"});
    FastClock clock;
    EXPECT_EQ(kMotorTimedOut, motors.calibrate(port, 6));
    EXPECT_NE(logLines.end(),
              std::find(logLines.begin(), logLines.end(),
                        "[PLINTH] searchMotorRefPosStatus Timeout occurs after 60000 ms (MotNo 1)\r\n"));
    const auto frames = sent();
    EXPECT_FALSE(contains(frames, tmclFrame(SAP, 1, MotorDisplay, 0)));
    EXPECT_EQ(0u, countInstruction(frames, MVP, MotorDisplay));
    EXPECT_TRUE(contains(frames, tmclFrame(MST, 0, MotorDisplay, 0)));
    // The filter, already running, still finds its switch.
    EXPECT_TRUE(contains(frames, tmclFrame(SAP, 1, MotorFilter, 0)));
}

// A move the module refuses (status other than 100 on the move itself)
// fails at once: no polling for an arrival, no time-out.
TEST_F(MotorHarness, ARefusedMoveFailsAtOnce) {
    startSim({"--fault=bad-status", "--fault-instruction=4"});
    FastClock clock;
    EXPECT_EQ(-6, motors.moveDisplay(port, 100000, 0));
    EXPECT_TRUE(logLines.empty());
    const auto frames = sent();
    const auto move = std::find_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return f[1] == MVP; });
    ASSERT_NE(frames.end(), move);
    // Only the stop and one position read follow the refused move.
    EXPECT_EQ(std::vector<LoggedFrame>(move + 1, frames.end()),
              (std::vector<LoggedFrame>{tmclFrame(MST, 0, MotorDisplay, 0), tmclFrame(GAP, 1, MotorDisplay, 0)}));
    EXPECT_EQ(0, motors.lastDisplayPosition());
}

// The display moves some way, then stalls: after the time-out it is
// stopped, and where it really stands becomes its last position.
TEST_F(MotorHarness, ATimedOutMoveStopsTheMotorAndKeepsItsRealPosition) {
    startSim({"--fault=never-arrive", "--fault-motor=1", "--fault-after=7"});
    FastClock clock;
    EXPECT_EQ(kMotorTimedOut, motors.moveDisplay(port, 100000, 0));
    const auto frames = sent();
    const auto move = std::find_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return f[1] == MVP; });
    EXPECT_NE(std::find(move, frames.end(), tmclFrame(MST, 0, MotorDisplay, 0)), frames.end());
    std::int32_t actual = 0;
    ASSERT_EQ(0, motors.getActualPos(port, MotorDisplay, actual));
    EXPECT_LT(actual, 0);
    EXPECT_EQ(actual / 64, motors.lastDisplayPosition());
}

struct CalibrateFailCase {
    const char* name;
    std::vector<std::string> faults;
    int result;
};
void PrintTo(const CalibrateFailCase& c, std::ostream* os) { *os << c.name; }

class MotorCalibrateFailure : public MotorHarness, public ::testing::WithParamInterface<CalibrateFailCase> {};

// Wherever the search fails, no motor it started is left running: each
// rotation it sent is followed by a stop of that motor.
TEST_P(MotorCalibrateFailure, StopsEveryMotorItStarted) {
    const CalibrateFailCase& c = GetParam();
    startSim(c.faults);
    FastClock clock;
    EXPECT_EQ(c.result, motors.calibrate(port, 6));
    const auto frames = sent();
    for (std::uint8_t motor : {MotorDisplay, MotorFilter}) {
        SCOPED_TRACE(static_cast<int>(motor));
        const auto lastStart = std::find_if(frames.rbegin(), frames.rend(),
                                            [&](const LoggedFrame& f) { return f[1] == ROR && f[3] == motor; });
        if (lastStart == frames.rend()) continue;
        EXPECT_NE(std::find(frames.rbegin(), lastStart, tmclFrame(MST, 0, motor, 0)), lastStart);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotorCalibrateFailure,
    ::testing::Values(
        CalibrateFailCase{
            "DisplaySwitchUnreadable", {"--fault=bad-status", "--fault-instruction=6", "--fault-motor=1"}, -1},
        CalibrateFailCase{
            "DisplayRotationRefused", {"--fault=bad-status", "--fault-instruction=1", "--fault-motor=1"}, -1},
        CalibrateFailCase{
            "FilterRotationRefused", {"--fault=bad-status", "--fault-instruction=1", "--fault-motor=2"}, -1},
        CalibrateFailCase{
            "DisplayMoveAfterSearchRefused", {"--fault=bad-status", "--fault-instruction=4", "--fault-motor=1"}, -2},
        CalibrateFailCase{
            "FilterSwitchUnreadable", {"--fault=bad-status", "--fault-instruction=6", "--fault-motor=2"}, -1},
        CalibrateFailCase{"ModuleFallsSilent", {"--fault=silence", "--fault-after=3"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------ a silent module

// The one line of a command that the module left without replies: every
// motor it did not answer for, how many requests and the time waited, and
// nothing where it answered them all.
struct SilenceCase {
    const char* name;
    std::vector<std::string> faults;
    const char* motors;  // "" for no line
    int requests;
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class MotorSilenceLine : public MotorHarness, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(MotorSilenceLine, NamesEveryMotorLeftUnansweredAndTheTimeWaited) {
    const SilenceCase& c = GetParam();
    startSim(c.faults);
    installMotorUnit(&motors);
    {
        FastClock clock;
        runLoggingSilence("CALIBRATE", [&] { return calibrateMotors(port, 6); });
    }
    installMotorUnit(nullptr);
    std::vector<std::string> lines;
    for (const std::string& line : logLines)
        if (line.find("did not answer") != std::string::npos) lines.push_back(line);
    if (!*c.motors) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    ASSERT_EQ(1u, lines.size());
    const std::string head = std::string("[PLINTH] The motor module did not answer ") + c.motors +
                             " during CALIBRATE: " + std::to_string(c.requests) + " of its requests unanswered, ";
    ASSERT_EQ(head, lines[0].substr(0, head.size()));
    const int waitedMs = std::stoi(lines[0].substr(head.size()));
    EXPECT_GE(waitedMs, c.requests * 400);  // the port's 500 ms each, give or take its clock
    EXPECT_EQ(" ms waited\r\n", lines[0].substr(lines[0].find(' ', head.size())));
}

INSTANTIATE_TEST_SUITE_P(Cases, MotorSilenceLine,
                         ::testing::Values(SilenceCase{"EveryRequestAnswered", {}, "", 0},
                                           // The display's rotation, then its stop and position read.
                                           SilenceCase{
                                               "SilentFromTheStart", {"--fault=silence"}, "motor 1 (display)", 3},
                                           // Both rotations taken, then the display's switch read, and
                                           // each motor's stop and position read.
                                           SilenceCase{"SilentWhileBothSearch",
                                                       {"--fault=silence", "--fault-after=2"},
                                                       "motors 1 (display) and 2 (filter)",
                                                       5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------- the command's watch

// What the waits tell: when each answered poll came, and a stop once asked.
class RecordingWatch : public CommandWatch {
public:
    using Clock = std::chrono::steady_clock;
    // stopAfter: answered polls before a stop is asked (-1: never);
    // stopAtMs: or once this long has passed since the watch was made.
    explicit RecordingWatch(int stopAfter = -1, long stopAtMs = -1) : stopAfter_(stopAfter), stopAtMs_(stopAtMs) {}
    void answered() override { answeredMs.push_back(sinceMade()); }
    bool stopAsked() override {
        return (stopAfter_ >= 0 && static_cast<int>(answeredMs.size()) >= stopAfter_) ||
               (stopAtMs_ >= 0 && sinceMade() >= stopAtMs_);
    }
    std::vector<long> answeredMs;

private:
    long sinceMade() const {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - made_).count());
    }
    int stopAfter_;
    long stopAtMs_;
    Clock::time_point made_ = Clock::now();
};

// Lets the stalled motors arrive after afterMs, should the test still be
// waiting then: a wait that a stop fails to end then ends anyway, and the
// test fails on its result instead of running on.
class Unstall {
public:
    Unstall(tmclsim::TmclSimProcess& sim, int afterMs)
        : thread_([this, &sim, afterMs] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::milliseconds(afterMs), [this] { return over_; }))
                  sim.command("--fault=none");
          }) {}
    ~Unstall() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

struct StopCase {
    const char* name;
    std::function<int(MotorUnit&, ComHandle)> run;
    std::vector<std::uint8_t> motors;  // set going, each to be stopped
    const char* line;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class MotorStopInAWait : public MotorHarness, public ::testing::WithParamInterface<StopCase> {};

// Motors that never arrive, on a clock that stands (no time-out would end
// the wait): a stop asked during the wait ends it with kMotorStopped, every
// motor the command set going sent its stop, its real position kept.
TEST_P(MotorStopInAWait, EndsTheWaitAndStopsEveryMotorItStarted) {
    const StopCase& c = GetParam();
    startSim({"--fault=never-arrive"});
    RecordingWatch watch(3);
    MotorUnit unit(&watch);
    {
        const Unstall unstall(*sim, 5000);
        EXPECT_EQ(kMotorStopped, c.run(unit, port));
    }
    const auto frames = sent();
    for (std::uint8_t motor : c.motors) {
        SCOPED_TRACE(static_cast<int>(motor));
        const auto lastStart = std::find_if(frames.rbegin(), frames.rend(), [&](const LoggedFrame& f) {
            return (f[1] == ROR || f[1] == MVP) && f[3] == motor;
        });
        ASSERT_NE(lastStart, frames.rend());
        EXPECT_NE(std::find(frames.rbegin(), lastStart, tmclFrame(MST, 0, motor, 0)), lastStart);
    }
    EXPECT_FALSE(contains(frames, tmclFrame(SAP, 1, MotorDisplay, 0)));  // no switch taken as found
    EXPECT_NE(logLines.end(), std::find(logLines.begin(), logLines.end(), std::string(c.line)));
    EXPECT_EQ(0, timerFlags[2] + timerFlags[3] + timerFlags[5]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotorStopInAWait,
                         ::testing::Values(StopCase{"Calibrate",
                                                    [](MotorUnit& u, ComHandle p) { return u.calibrate(p, 6); },
                                                    {1, 2},
                                                    "[PLINTH] A stop ends the reference search (MotNo 1)\r\n"},
                                           StopCase{
                                               "MoveDisplay",
                                               [](MotorUnit& u, ComHandle p) { return u.moveDisplay(p, 100000, 0); },
                                               {1},
                                               "[PLINTH] A stop ends the move (MotNo 1)\r\n"},
                                           StopCase{"SetFilter",
                                                    [](MotorUnit& u, ComHandle p) { return u.setFilter(p, 2); },
                                                    {2},
                                                    "[PLINTH] A stop ends the move (MotNo 2)\r\n"},
                                           StopCase{"AdjustHeight",
                                                    [](MotorUnit& u, ComHandle p) { return u.adjustHeight(p, 20, 0); },
                                                    {0},
                                                    "[PLINTH] A stop ends the move (MotNo 0)\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each poll the module answers during a wait is told; a module that answers
// none tells nothing, however long the wait lasts.
TEST_F(MotorHarness, AWaitTellsEachAnsweredPollAndNothingOfUnansweredOnes) {
    startSim();
    RecordingWatch answeredWatch;
    MotorUnit answered(&answeredWatch);
    EXPECT_EQ(0, answered.setFilter(port, 2));
    EXPECT_GE(answeredWatch.answeredMs.size(), 2u);  // under way, then arrived

    // Silent once the move is under way (its speed, switch state and the
    // move itself answered); the time-out ends it.
    ASSERT_TRUE(sim->command("--fault=silence"));
    ASSERT_TRUE(sim->command("--fault-after=" + std::to_string(sent().size() + 3)));
    FastClock clock;
    RecordingWatch silentWatch;
    MotorUnit silent(&silentWatch);
    EXPECT_EQ(kMotorTimedOut, silent.moveDisplay(port, 100000, 0));
    EXPECT_TRUE(silentWatch.answeredMs.empty());
}

// A wait that outlives its bound (here the clock stands, so its timer never
// fires) tells no more answers after the bound: it is hung, however well the
// module answers, and its watchdog is left to end it.
TEST_F(MotorHarness, AWaitPastItsBoundTellsNoMoreAnswers) {
    startSim({"--fault=never-arrive", "--fault-motor=1"});
    RecordingWatch watch(-1, static_cast<long>(kMoveTimeoutMs) + 1000);
    MotorUnit unit(&watch);
    {
        const Unstall unstall(*sim, static_cast<int>(kMoveTimeoutMs) + 5000);
        EXPECT_EQ(kMotorStopped, unit.moveDisplay(port, 100000, 0));
    }
    ASSERT_FALSE(watch.answeredMs.empty());
    EXPECT_GE(watch.answeredMs.back(), static_cast<long>(kMoveTimeoutMs) - 1000);  // told all along
    // Counted from the watch's making, a few exchanges before the wait began;
    // the stop comes a second after the bound.
    EXPECT_LE(watch.answeredMs.back(), static_cast<long>(kMoveTimeoutMs) + 500);
}

// ------------------------------------------------------ the installed unit

// The handlers reach the motors through the free functions: these act on the
// unit the controller installed, and send nothing while there is none.
TEST_F(MotorHarness, FreeFunctionsActOnTheInstalledUnitAlone) {
    startSim();
    std::u16string version;
    std::size_t replyBytes = 9;
    EXPECT_EQ(-5, getMotorVersion(port, version, replyBytes));
    EXPECT_EQ(0u, replyBytes);
    EXPECT_EQ(-5, motorSetFilter(port, 2));
    EXPECT_EQ(-1, calibrateMotors(port, 6));
    EXPECT_TRUE(sent().empty());
    {
        MotorUnit installed;
        installMotorUnit(&installed);
        EXPECT_EQ(0, motorSetFilter(port, 2));
        EXPECT_EQ(-100, lastFilterPosition());
        EXPECT_EQ(-100, installed.lastFilterPosition());
        EXPECT_EQ(0, motors.lastFilterPosition());
        EXPECT_EQ(sent().size(), motorExchangeCount());
        EXPECT_EQ(installed.exchangeCount(), motorExchangeCount());
    }
    // A unit that goes takes itself out rather than leave the functions on it.
    EXPECT_EQ(nullptr, installedMotorUnit());
    EXPECT_EQ(0, lastFilterPosition());
    EXPECT_EQ(0u, motorExchangeCount());
    const std::size_t before = sent().size();
    EXPECT_EQ(-5, motorMoveDisplay(port, 100000, 0));
    EXPECT_EQ(before, sent().size());
}

}  // namespace
}  // namespace plinth
