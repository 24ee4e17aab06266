/*
 * Turns option text into fields of a SimOptions, both for the command line and for lines sent at
 * run time. applyOption() splits one option into name and value, checks the value and stores it,
 * while parseCommandLine() feeds it the arguments one by one and stops at the first error. Options
 * stored before that error remain set. One table of fault names serves both the parsing and
 * faultName(), so a name that is accepted is also the one shown in notes.
 */
#include "plinth/tools/tmcl-sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>

namespace tmclsim {
namespace {

// Accepts the text only if all of it is a number in range: "12x" fails because parsing stops at
// the x. The output may be overwritten even when the result is false.
bool parseInt(const std::string& text, long long& value) {
    // Without this test empty text would pass as 0, since the end pointer would already be at the
    // terminator.
    if (text.empty()) return false;
    // strtoll sets errno on overflow but doesn't clear it on success, so an older error would
    // otherwise look like a failure.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// "MOTOR:POS"
bool parseMotorValue(const std::string& text, int& motor, std::int64_t& value) {
    // "1:-500" gives motor 1 and value -500. The outputs are written only on success.
    const auto colon = text.find(':');
    long long m = 0, v = 0;
    if (colon == std::string::npos || !parseInt(text.substr(0, colon), m) || !parseInt(text.substr(colon + 1), v))
        return false;
    // Callers use the motor as an array index without another check.
    if (m < 0 || m >= kMotorCount) return false;
    motor = static_cast<int>(m);
    value = v;
    return true;
}

struct FaultNameEntry {
    const char* name;
    Fault fault;
};
// A new fault kind needs an entry here, or it can't be selected and faultName() shows it as "?".
constexpr FaultNameEntry kFaultNames[] = {
    {"none", Fault::None},
    {"silence", Fault::Silence},
    {"short", Fault::ShortReply},
    {"wrong-address", Fault::WrongAddress},
    {"wrong-instruction", Fault::WrongInstruction},
    {"bad-status", Fault::BadStatus},
    {"never-arrive", Fault::NeverArrive},
};

}  // namespace

const char* faultName(Fault fault) {
    for (const auto& e : kFaultNames)
        if (e.fault == fault) return e.name;
    return "?";
}

// Each branch tests name and value together, so a known name with an unusable value, such as
// "speed=0", falls through to the "bad option" error. Callers should look at the error text before
// using the change kind or the motor.
std::string applyOption(SimOptions& o, const std::string& option, Changed& changed, int& motor, bool runTime) {
    changed = Changed::Other;
    std::string text = option;
    if (text.rfind("--", 0) == 0) text = text.substr(2);
    // Splits at the first equals sign, so the value may contain more of them. Without one, substr
    // takes the whole text as the name.
    const auto eq = text.find('=');
    const std::string name = text.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    // Tells "--version=", which sets an empty text, from "--version", which is refused.
    const bool hasValue = eq != std::string::npos;
    long long n = 0;
    std::int64_t pos = 0;

    // These three are read only while the program starts, so accepting them later would have no
    // effect.
    if (runTime && (name == "help" || name == "exit-on-eof" || name == "log")) {
        changed = Changed::Nothing;
        return "only on the command line: " + option;
    }
    if (name == "help" && !hasValue) {
        o.help = true;
    } else if (name == "exit-on-eof" && !hasValue) {
        o.exitOnEof = true;
    } else if (name == "speed" && parseInt(value, n) && n > 0) {
        o.speed = n;
    } else if (name == "switch" && parseMotorValue(value, motor, pos)) {
        o.switchAt[static_cast<std::size_t>(motor)] = pos;
    } else if (name == "start" && parseMotorValue(value, motor, pos)) {
        o.startAt[static_cast<std::size_t>(motor)] = pos;
        // The stored start position alone doesn't move a motor that already exists, so the caller
        // is told to place it.
        changed = Changed::StartPosition;
    } else if (name == "version" && hasValue) {
        o.version = value;
    } else if (name == "log" && !value.empty()) {
        o.logPath = value;
    } else if (name == "fault" && hasValue) {
        for (const auto& e : kFaultNames) {
            if (value == e.name) {
                o.fault = e.fault;
                return "";
            }
        }
        return "unknown fault: " + value;
    } else if (name == "fault-instruction" && parseInt(value, n) && n >= -1 && n <= 255) {
        // -1 switches the filter off; 0 to 255 covers each value the instruction byte can take.
        o.faultInstruction = static_cast<int>(n);
    } else if (name == "fault-motor" && parseInt(value, n) && n >= -1 && n <= 255) {
        // Numbers above 2 are allowed, as the filter is compared with the raw motor byte of a
        // frame.
        o.faultMotor = static_cast<int>(n);
    } else if (name == "fault-after" && parseInt(value, n) && n >= 0) {
        o.faultAfter = static_cast<long>(n);
    } else if (name == "fault-status" && parseInt(value, n) && n >= 0 && n <= 255) {
        o.faultStatus = static_cast<int>(n);
    } else {
        changed = Changed::Nothing;
        return "bad option: " + option;
    }
    return "";
}

// Starts at 1 to skip the program name. A repeated option overrides the earlier one. The change
// kind and motor are ignored, because the options are complete before a module is built from them.
std::string parseCommandLine(int argc, char** argv, SimOptions& options) {
    for (int i = 1; i < argc; ++i) {
        Changed changed;
        int motor = 0;
        const std::string error = applyOption(options, argv[i], changed, motor, false);
        if (!error.empty()) return error;
    }
    return "";
}

// The defaults quoted in this text repeat the initial values in SimOptions, so both have to be
// changed together.
std::string usageText() {
    return R"(Usage: tmcl-sim [OPTION]...
A simulated TMCL motor module (module address 1, motors 0 to 2) on a
pseudo-terminal. The first line on standard output is the path of the
terminal it serves (open it like a serial port). It serves until it gets
SIGTERM, SIGINT or SIGHUP, or, with --exit-on-eof, until standard input
is closed.

Positions are in microsteps. Every frame received advances each moving motor
by --speed microsteps before the frame is carried out. A motor moving right
stops at its right limit switch while the switch is enabled (axis parameter
12 = 0); the switch reads 1 at and beyond its position.

  --speed=N              microsteps per received frame (default 1600)
  --switch=MOTOR:POS     right limit switch of a motor (default 3200 each)
  --start=MOTOR:POS      position of a motor at start (default 0 each)
  --version=TEXT         firmware version text, 8 characters (default 3110V200)
  --log=FILE             log every frame to FILE instead of standard error
                         (command line only)
  --exit-on-eof          also end when standard input is closed (command line
                         only)
  --fault=KIND           none, silence (no reply, nothing done), short (4 bytes
                         of the reply), wrong-address (reply from module 2),
                         wrong-instruction (reply names instruction + 1),
                         bad-status (status --fault-status, nothing done),
                         never-arrive (the motor takes commands but never moves)
  --fault-instruction=N  fault only frames with instruction N (default all)
  --fault-motor=M        fault only motor M (default all)
  --fault-after=N        answer the first N frames normally (default 0)
  --fault-status=N       status of bad-status replies (default 4)
  --help                 this text

Each line on standard input is one option as above (the "--" may be left
out), applied at once; "ok" or "error: ..." is written to standard output for
each. Log lines: "rx" and "tx" with the nine frame bytes in hex, and "#" notes.
)";
}

}  // namespace tmclsim
