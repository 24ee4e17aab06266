#pragma once
// Options of tmcl-sim, given on the command line and, one per line, on its
// standard input while it runs.
#include <array>
#include <cstdint>
#include <string>

namespace tmclsim {

constexpr int kMotorCount = 3;

enum class Fault { None, Silence, ShortReply, WrongAddress, WrongInstruction, BadStatus, NeverArrive };

struct SimOptions {
    std::int64_t speed = 1600;  // microsteps a moving motor advances per received frame
    std::array<std::int64_t, kMotorCount> switchAt{{3200, 3200, 3200}};  // right limit switches
    std::array<std::int64_t, kMotorCount> startAt{{0, 0, 0}};            // positions at start
    std::string version = "3110V200";
    Fault fault = Fault::None;
    int faultInstruction = -1;  // -1: every instruction
    int faultMotor = -1;        // -1: every motor
    long faultAfter = 0;        // frames answered normally before the fault begins
    int faultStatus = 4;
    std::string logPath;  // empty: stderr
    bool exitOnEof = false;
    bool help = false;
};

// What an option line changed, for the caller to act on at run time.
enum class Changed { Nothing, StartPosition, Other };

// Applies one option ("--name=value"; the leading "--" may be left out).
// Returns an error text, or "" on success; motor is set for --start. At run
// time (runTime true) the options that only make sense at start are refused.
std::string applyOption(SimOptions& options, const std::string& option, Changed& changed, int& motor, bool runTime);
std::string parseCommandLine(int argc, char** argv, SimOptions& options);
std::string usageText();
const char* faultName(Fault fault);

}  // namespace tmclsim
