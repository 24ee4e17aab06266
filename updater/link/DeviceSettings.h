#pragma once
// What dSettings.ini says about the device's USB serial function: section
// "usb", keys "vendor" and "product" (hex ids as udev spells them), or
// "device", a fixed tty path that wins over the ids.
#include <QString>

#include "pcupdater/platform/DeviceFinder.h"

namespace pcupdater {

// Missing keys, and ids that are no hex number, keep their defaults.
platform::UsbSettings readUsbSettings(const QString& iniPath);

}  // namespace pcupdater
