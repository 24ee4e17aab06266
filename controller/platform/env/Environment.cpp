/*
 * Answers each setting by reading the process environment anew at every call; nothing is cached
 * here, so a changed variable shows at the next call. The lookups go through fromEnv, which
 * supplies the default. Only the display wait is parsed further, into the seconds to use and the
 * reason its text was not taken.
 */
#include "plinth/platform/env/Environment.h"

#include <algorithm>
#include <cstdlib>

namespace plinth::env {
namespace {
std::string fromEnv(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : fallback;
}
}  // namespace

std::string onboardFlash() { return fromEnv("PLINTH_ONBOARD_FLASH", "/var/lib/plinth"); }
std::string mountedVolume() { return fromEnv("PLINTH_MOUNTED_VOLUME", "/srv/plinth"); }
std::string stateDir() { return fromEnv("PLINTH_STATE_DIR", onboardFlash() + "/dumps"); }

std::string comPort(int n) {
    switch (n) {
    case 1: return fromEnv("PLINTH_COM1", "/dev/ttyS0");
    case 2: return fromEnv("PLINTH_COM2", "/dev/ttyS1");
    case 3: return fromEnv("PLINTH_COM3", "/dev/ttyGS0");
    // Ports outside 1..3 have no variable and give an empty path.
    default: return std::string();
    }
}

std::string i2cBus() { return fromEnv("PLINTH_I2C", "/dev/i2c-0"); }
std::string displayMode() { return fromEnv("PLINTH_DISPLAY", "window"); }
std::string displayDump() { return fromEnv("PLINTH_DISPLAY_DUMP", ""); }
DisplayWaitSetting displayWait() {
    DisplayWaitSetting setting;
    setting.text = fromEnv("PLINTH_DISPLAY_WAIT", "");
    if (setting.text.empty()) return setting;
    if (setting.text.find_first_not_of("0123456789") != std::string::npos) {
        setting.refused = DisplayWaitSetting::Refused::NotANumber;
        return setting;
    }
    // Digits alone: any length is a number, however large, and counts as the top above it.
    const std::size_t first = std::min(setting.text.find_first_not_of('0'), setting.text.size());
    const std::string digits = setting.text.substr(first);
    const std::string most = std::to_string(kMostDisplayWaitSeconds);
    // Length decides first, and text order only at equal length, where it matches numeric order:
    // "0090000" is stripped to "90000", sorts above "86400" and is capped. This also keeps stoi
    // below from overflowing.
    if (digits.size() > most.size() || (digits.size() == most.size() && digits > most)) {
        setting.seconds = kMostDisplayWaitSeconds;
        setting.refused = DisplayWaitSetting::Refused::AboveTheMost;
        return setting;
    }
    // "000" leaves no digits, on which stoi would throw.
    setting.seconds = digits.empty() ? 0 : std::stoi(digits);
    return setting;
}

std::string listenAddress() { return fromEnv("PLINTH_LISTEN", "127.0.0.1"); }

}  // namespace plinth::env
