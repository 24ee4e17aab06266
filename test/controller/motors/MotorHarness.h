/*
 * Runs motor code against a simulator process so that a test can check the frames that really went
 * out. SetUp puts the shared timers, configuration and log sink into a known state; the test then
 * calls startSim, with any faults or positions as options, and until then port stays kNoPort. The
 * simulator hands back the requests it received, to be compared, counted or printed as hex. Timers
 * stand still unless a FastClock is alive.
 */
#pragma once
// A motor port connected to a fresh tmcl-sim, a new motor unit, soft timers
// 2, 3 and 5 as the controller creates them, on a clock that only the test
// advances.
#include <gtest/gtest.h>

#include <atomic>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TmclSimProcess.h"
#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"
#include "plinth/motors/MotorUnit.h"
#include "plinth/motors/Motors.h"
#include "plinth/timers/SoftTimers.h"

namespace plinth::testing {

using tmclsim::LoggedFrame;

using tmclsim::tmclFrame;

// "01 04 00 02 FF FF DA 80 5F"
inline LoggedFrame hexFrame(const std::string& text) {
    std::istringstream in(text);
    LoggedFrame f{};
    for (auto& b : f) {
        // Starts at zero so that bytes missing from a short text become 00. It is an unsigned
        // because >> into a uint8_t would read a single character.
        unsigned v = 0;
        in >> std::hex >> v;
        b = static_cast<std::uint8_t>(v);
    }
    return f;
}

inline std::string toHex(const LoggedFrame& f) {
    std::ostringstream out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int(f[i]);
    return out.str();
}

// Advances the soft-timer clock as fast as it can while it lives, so that
// 10 s and 60 s time-outs pass in milliseconds.
class FastClock {
public:
    FastClock()
        : thread_([this] {
              while (!stop_) timerTick();
          }) {}
    ~FastClock() {
        // Must come before the join, which would otherwise wait for ever on the loop.
        stop_ = true;
        thread_.join();
    }

private:
    // Declared before thread_ so that it is initialised before the new thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class MotorHarness : public ::testing::Test {
protected:
    void SetUp() override {
        timerSetManualTick(true);
        timerReset();
        for (std::uint8_t id : {2, 3, 5}) {
            const TimerCallback cb = id == 2 ? onTimer2 : id == 3 ? onTimer3 : onTimer5;
            ASSERT_EQ(0, timerCreate(id, 1, kTimerOneShot, cb));
        }
        // Shared by all tests: an offset set in one would otherwise shift the next one's targets.
        controllerConfig() = ControllerConfig{};
        setLogSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        closeComPort(port);
        // The sink holds this fixture's pointer, so it must go before the fixture does.
        setLogSink(nullptr);
        timerReset();
    }

    void startSim(const std::vector<std::string>& options = {}) {
        sim = std::make_unique<tmclsim::TmclSimProcess>(options);
        ASSERT_TRUE(sim->ok()) << "tmcl-sim did not start: " << tmclsim::TmclSimProcess::binaryPath();
        ASSERT_EQ(0, openMotorComPort(port, sim->devicePath()));
    }

    std::vector<LoggedFrame> sent() const { return sim->requests(); }
    std::vector<LoggedFrame> sentSince(std::size_t first) const {
        auto all = sim->requests();
        // A first beyond the end gives an empty list.
        return std::vector<LoggedFrame>(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
    }
    static bool contains(const std::vector<LoggedFrame>& frames, const LoggedFrame& f) {
        return std::find(frames.begin(), frames.end(), f) != frames.end();
    }
    // Byte 1 is the instruction and byte 3 the motor: "01 04 00 02 ..." counts for 4 and 2.
    static std::size_t countInstruction(const std::vector<LoggedFrame>& frames, std::uint8_t instruction,
                                        std::uint8_t motor) {
        return static_cast<std::size_t>(std::count_if(
            frames.begin(), frames.end(), [&](const LoggedFrame& f) { return f[1] == instruction && f[3] == motor; }));
    }

    std::unique_ptr<tmclsim::TmclSimProcess> sim;
    ComHandle port = kNoPort;
    MotorUnit motors;  // a new one for each test
    std::vector<std::string> logLines;
};

}  // namespace plinth::testing
