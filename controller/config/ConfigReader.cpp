#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <strings.h>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"
#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

struct IntKey {
    const char* name;
    int ControllerConfig::*field;
    long long min, max;  // what the value's user can hold
};
struct DistanceKey {
    const char* name;
    double ControllerConfig::*field;
    const char* logFormat;
    double max;
};

constexpr long long kAnyInt = INT_MIN, kAnyIntMax = INT_MAX;
// The module takes a current as one byte, mA x 0.17: 1500 mA is 255.
constexpr long long kMaxCurrent = 1500;
// The screensaver timer counts milliseconds in 32 bits.
constexpr long long kMaxScreensaverSeconds = UINT32_MAX / 1000;
// Distances become micrometres in 32 bits (MOVE_DISPLAY's unit).
constexpr double kMaxDistanceMm = UINT32_MAX / 1000.0;

constexpr IntKey kIntKeys[] = {
    {"debugLevel", &ControllerConfig::debugLevel, kAnyInt, kAnyIntMax},
    {"debugPrintTime", &ControllerConfig::debugPrintTime, kAnyInt, kAnyIntMax},
    {"debugPrintSeriousness", &ControllerConfig::debugPrintSeriousness, kAnyInt, kAnyIntMax},
    {"portnormal", &ControllerConfig::portnormal, 1, 65535},
    {"porttransfer", &ControllerConfig::porttransfer, 1, 65535},
    {"motorHeightPositionOffset", &ControllerConfig::motorHeightPositionOffset, kAnyInt, kAnyIntMax},
    {"motorDisplayPositionOffset", &ControllerConfig::motorDisplayPositionOffset, kAnyInt, kAnyIntMax},
    {"motorFilterPositionOffset", &ControllerConfig::motorFilterPositionOffset, kAnyInt, kAnyIntMax},
    {"motorHeightMaximumCurrent", &ControllerConfig::motorHeightMaximumCurrent, 0, kMaxCurrent},
    {"motorDisplayMaximumCurrent", &ControllerConfig::motorDisplayMaximumCurrent, 0, kMaxCurrent},
    {"motorFilterMaximumCurrent", &ControllerConfig::motorFilterMaximumCurrent, 0, kMaxCurrent},
    {"motorHeightStandbyCurrent", &ControllerConfig::motorHeightStandbyCurrent, 0, kMaxCurrent},
    {"motorDisplayStandbyCurrent", &ControllerConfig::motorDisplayStandbyCurrent, 0, kMaxCurrent},
    {"motorFilterStandbyCurrent", &ControllerConfig::motorFilterStandbyCurrent, 0, kMaxCurrent},
    {"secondsBeforeScreensaverAutostart", &ControllerConfig::secondsBeforeScreensaverAutostart, 0,
     kMaxScreensaverSeconds},
};

constexpr DistanceKey kDistanceKeys[] = {
    {"displayMaxDistance", &ControllerConfig::displayMaxDistance, "[PLINTH] CONFIG_KEY_displayMaxDistance %.2f\r\n",
     kMaxDistanceMm},
    {"displayMarkerDistance", &ControllerConfig::displayMarkerDistance,
     "[PLINTH] CONFIG_KEY_displayMarkerDistance %.2f\r\n", kMaxDistanceMm},
    {"displayMovingStepsMM", &ControllerConfig::displayMovingStepsMM,
     "[PLINTH] CONFIG_KEY_displayMovingStepsMM %.8f\r\n", std::numeric_limits<double>::max()},
};

// The writer puts integers out unsigned, so a negative offset comes back as
// a number above INT_MAX; it is taken as the 32-bit value it stands for.
// Nothing when the number does not fit 32 bits at all.
std::optional<int> leadingInteger(const std::string& value) {
    errno = 0;
    const long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    if (v > INT_MAX && v <= static_cast<long long>(UINT32_MAX)) return static_cast<int>(v - (1LL << 32));
    return std::nullopt;
}

// Only a plain decimal prefix counts ("0x10" is 0, not 16). A number too
// large for a double gives infinity, as "inf" does; "nan" gives NaN.
double leadingDecimal(const std::string& value) {
    std::size_t end = 0;
    const std::size_t sign = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
    if (strncasecmp(value.c_str() + sign, "inf", 3) == 0) return value[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    if (strncasecmp(value.c_str() + sign, "nan", 3) == 0) return std::numeric_limits<double>::quiet_NaN();
    auto digits = [&] {
        const std::size_t start = end;
        while (end < value.size() && std::isdigit(static_cast<unsigned char>(value[end]))) ++end;
        return end > start;
    };
    if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
    bool any = digits();
    if (end < value.size() && value[end] == '.') {
        ++end;
        any = digits() || any;
    }
    if (!any) return 0.0;
    if (end < value.size() && (value[end] == 'e' || value[end] == 'E')) {
        std::size_t mark = end++;
        if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
        if (!digits()) end = mark;
    }
    return std::strtod(value.substr(0, end).c_str(), nullptr);
}

bool isIgnoredLine(const std::string& line) {
    if (line.empty()) return true;
    if (line[0] == '\n' || line[0] == '#' || line[0] == '[') return true;
    if (line.compare(0, 2, "\r\n") == 0) return true;
    return line.find('=') == std::string::npos;
}

// Stores the value of a known key and logs it; false for an unknown key. A
// value its user cannot hold (a port beyond 16 bits, a distance that
// overflows its conversion, infinity) leaves the key at its default.
bool applyPair(ControllerConfig& config, const std::string& key, const std::string& value) {
    static const ControllerConfig kDefaults{};
    for (const IntKey& k : kIntKeys) {
        if (key != k.name) continue;
        const std::optional<int> v = leadingInteger(value);
        if (v && *v >= k.min && *v <= k.max) {
            config.*k.field = *v;
        } else {
            config.*k.field = kDefaults.*k.field;
            logLine("[PLINTH] Value >%s< of %s is out of range: the default %d is used\r\n", value.c_str(), k.name,
                    config.*k.field);
        }
        logLine("[PLINTH] CONFIG_KEY_%s %d\r\n", k.name, config.*k.field);
        return true;
    }
    for (const DistanceKey& k : kDistanceKeys) {
        if (key != k.name) continue;
        double v = leadingDecimal(value);
        if (!std::isfinite(v) || v > k.max) {
            v = kDefaults.*k.field;
            logLine("[PLINTH] Value >%s< of %s is out of range: the default %g is used\r\n", value.c_str(), k.name, v);
        } else if (v <= 0.0) {
            v = 0.0;
        }
        config.*k.field = v;
        logLine(k.logFormat, v);
        return true;
    }
    return false;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void setDefaultParameters(ControllerConfig& config) { config = ControllerConfig{}; }

std::string trimWhitespace(const std::string& text) {
    static const char kBlanks[] = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

int readParameters(ControllerConfig& config, const std::string& fileName) {
    logLine("[PLINTH] readParameters(%s)\r\n", fileName.c_str());
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "re"));
    if (!file) {
        logLine("[PLINTH] Could not read config file >%s<\r\n", fileName.c_str());
        return -1;
    }
    char* raw = nullptr;
    std::size_t capacity = 0;
    ssize_t n;
    // Whole lines, however long, so that the tail of a long comment is never
    // taken for a line of its own.
    while ((n = ::getline(&raw, &capacity, file.get())) >= 0) {
        const std::string line(raw, static_cast<std::size_t>(n));
        if (isIgnoredLine(line)) continue;
        const std::size_t eq = line.find('=');
        if (!applyPair(config, trimWhitespace(line.substr(0, eq)), trimWhitespace(line.substr(eq + 1)))) {
            std::free(raw);
            logLine("[PLINTH] Unknown key/value pair!!\r\n");
            return -1;
        }
    }
    std::free(raw);
    if (std::ferror(file.get())) {
        logLine("[PLINTH] Could not read config file >%s<\r\n", fileName.c_str());
        return -1;
    }
    file.reset();
    logLine("[PLINTH] Configuration file >%s< read succesfully!\r\n", fileName.c_str());
    return 0;
}

int loadControllerConfig(ControllerConfig& config, const std::string& fileName) {
    setDefaultParameters(config);
    removeLeftoverTemporaries(fileName);
    if (readParameters(config, fileName) == 0) return 0;
    const int rc = writeParameters(config, fileName);
    if (rc == 0) return 0;
    // The start-up ends here; this line is what tells why.
    logLine("[PLINTH] Could not write config file >%s< (%d)\r\n", fileName.c_str(), rc);
    return -1;
}

std::string configFilePath() { return env::onboardFlash() + "/zentra.conf"; }

}  // namespace plinth
