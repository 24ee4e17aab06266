#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "config/ControllerConfig.h"
#include "log/Log.h"
#include "platform/env/Environment.h"

namespace plinth {
namespace {

struct IntKey {
    const char* name;
    int ControllerConfig::*field;
};
struct DistanceKey {
    const char* name;
    double ControllerConfig::*field;
    const char* logFormat;
};

constexpr IntKey kIntKeys[] = {
    {"debugLevel", &ControllerConfig::debugLevel},
    {"debugPrintTime", &ControllerConfig::debugPrintTime},
    {"debugPrintSeriousness", &ControllerConfig::debugPrintSeriousness},
    {"portnormal", &ControllerConfig::portnormal},
    {"porttransfer", &ControllerConfig::porttransfer},
    {"motorHeightPositionOffset", &ControllerConfig::motorHeightPositionOffset},
    {"motorDisplayPositionOffset", &ControllerConfig::motorDisplayPositionOffset},
    {"motorFilterPositionOffset", &ControllerConfig::motorFilterPositionOffset},
    {"motorHeightMaximumCurrent", &ControllerConfig::motorHeightMaximumCurrent},
    {"motorDisplayMaximumCurrent", &ControllerConfig::motorDisplayMaximumCurrent},
    {"motorFilterMaximumCurrent", &ControllerConfig::motorFilterMaximumCurrent},
    {"motorHeightStandbyCurrent", &ControllerConfig::motorHeightStandbyCurrent},
    {"motorDisplayStandbyCurrent", &ControllerConfig::motorDisplayStandbyCurrent},
    {"motorFilterStandbyCurrent", &ControllerConfig::motorFilterStandbyCurrent},
    {"secondsBeforeScreensaverAutostart", &ControllerConfig::secondsBeforeScreensaverAutostart},
};

constexpr DistanceKey kDistanceKeys[] = {
    {"displayMaxDistance", &ControllerConfig::displayMaxDistance,
     "[PLINTH] CONFIG_KEY_displayMaxDistance %.2f\r\n"},
    {"displayMarkerDistance", &ControllerConfig::displayMarkerDistance,
     "[PLINTH] CONFIG_KEY_displayMarkerDistance %.2f\r\n"},
    {"displayMovingStepsMM", &ControllerConfig::displayMovingStepsMM,
     "[PLINTH] CONFIG_KEY_displayMovingStepsMM %.8f\r\n"},
};

// The writer puts integers out unsigned, so a negative offset comes back as
// a number above INT_MAX; it is taken as the 32-bit value it stands for.
int leadingInteger(const std::string& value) {
    const long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    if (v > INT_MAX && v <= static_cast<long long>(UINT32_MAX)) return static_cast<int>(v - (1LL << 32));
    return v < 0 ? INT_MIN : INT_MAX;
}

// Only a plain decimal prefix counts ("0x10" is 0, not 16).
double leadingDecimal(const std::string& value) {
    std::size_t end = 0;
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

// Stores the value of a known key and logs it; false for an unknown key.
bool applyPair(ControllerConfig& config, const std::string& key, const std::string& value) {
    for (const IntKey& k : kIntKeys) {
        if (key != k.name) continue;
        config.*k.field = leadingInteger(value);
        logLine("[PLINTH] CONFIG_KEY_%s %d\r\n", k.name, config.*k.field);
        return true;
    }
    for (const DistanceKey& k : kDistanceKeys) {
        if (key != k.name) continue;
        double v = leadingDecimal(value);
        // "1e999" reads as infinity, which the writer would put out as
        // "inf" and the next start read as 0: the key keeps its default.
        if (!std::isfinite(v)) {
            v = ControllerConfig{}.*k.field;
            logLine("[PLINTH] CONFIG_KEY_%s >%s< is no finite number, default taken\r\n", k.name, value.c_str());
        }
        if (v <= 0.0) v = 0.0;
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
    if (readParameters(config, fileName) == 0) return 0;
    return writeParameters(config, fileName) == 0 ? 0 : -1;
}

std::string configFilePath() { return env::onboardFlash() + "/zentra.conf"; }

}  // namespace plinth
