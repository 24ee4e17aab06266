#pragma once
// Where the controller's Windows-era places live on Linux. PLINTH takes no
// arguments: each place comes from an environment variable with a default.
#include <string>

namespace plinth::env {

std::string onboardFlash();   // PLINTH_ONBOARD_FLASH, default /var/lib/plinth (zentra.conf)
std::string mountedVolume();  // PLINTH_MOUNTED_VOLUME, default /srv/plinth (pictures)
std::string stateDir();       // PLINTH_STATE_DIR, default <onboardFlash>/dumps (dump files)
std::string comPort(int n);   // PLINTH_COM1..3, default /dev/ttyS0, /dev/ttyS1, /dev/ttyGS0
std::string i2cBus();         // PLINTH_I2C: a /dev/i2c-N path, "sim" or "sim:TRANSCRIPT"; default /dev/i2c-0
std::string displayMode();    // PLINTH_DISPLAY: "window" (default) or "headless"
std::string displayDump();    // PLINTH_DISPLAY_DUMP: PNG path for the headless frame; "" when unset
// PLINTH_DISPLAY_WAIT: how long the start-up waits for a window system that
// is not there (yet), in whole seconds 0..kMostDisplayWaitSeconds, written
// as plain digits; default kDefaultDisplayWaitSeconds. A number above the
// top counts as the top; any other text as the default, and is refused.
constexpr int kDefaultDisplayWaitSeconds = 60;
constexpr int kMostDisplayWaitSeconds = 86400;
struct DisplayWaitSetting {
    enum class Refused { No, AboveTheMost, NotANumber };
    int seconds = kDefaultDisplayWaitSeconds;  // the wait to use
    Refused refused = Refused::No;             // why the variable's text was not taken as it stands
    std::string text;                          // the variable's text (empty when unset)
};
DisplayWaitSetting displayWait();
std::string listenAddress();  // PLINTH_LISTEN, default 127.0.0.1

}  // namespace plinth::env
