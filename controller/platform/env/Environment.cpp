#include "plinth/platform/env/Environment.h"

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
    default: return std::string();
    }
}

std::string i2cBus() { return fromEnv("PLINTH_I2C", "/dev/i2c-0"); }
std::string displayMode() { return fromEnv("PLINTH_DISPLAY", "window"); }
std::string displayDump() { return fromEnv("PLINTH_DISPLAY_DUMP", ""); }
int displayWaitSeconds() {
    constexpr long kMostSeconds = 86400;
    const std::string text = fromEnv("PLINTH_DISPLAY_WAIT", "");
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return kDefaultDisplayWaitSeconds;
    const long seconds = std::stol(text);
    return seconds <= kMostSeconds ? static_cast<int>(seconds) : kDefaultDisplayWaitSeconds;
}

std::string listenAddress() { return fromEnv("PLINTH_LISTEN", "127.0.0.1"); }

}  // namespace plinth::env
