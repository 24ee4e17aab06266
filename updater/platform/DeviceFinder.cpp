/*
 * Turns USB settings into a list of candidate paths and the first path that opens into a port. A
 * fixed path takes precedence over the udev search. Probing runs the same search and then closes
 * the port, so the exclusive claim is released.
 */
#include "pcupdater/platform/DeviceFinder.h"

#include <cerrno>
#include <cstdlib>

#include "pcupdater/platform/TtyUsbPort.h"

namespace pcupdater::platform {

bool parseUsbId(const std::string& text, unsigned& id) {
    std::string digits = text;
    // Needs more than two characters, so a bare "0x" keeps its x and fails below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    if (digits.empty() || digits.size() > 4) return false;
    unsigned value = 0;
    for (const char c : digits) {
        // Each digit shifts in four bits: "0525" gives 0x5, 0x52, then 0x525. Four digits at most
        // keep it within 0xFFFF.
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
    }
    id = value;
    return true;
}

std::unique_ptr<DeviceFinder> makeDeviceFinder(const UsbSettings& settings) {
    if (!settings.device.empty()) return std::make_unique<FixedPathFinder>(settings.device);
    return std::make_unique<UdevDeviceFinder>(settings.vendor, settings.product);
}

std::unique_ptr<UsbPort> findUsbDevice(const DeviceFinder& finder, std::string& devicePath, int& lastError) {
    // Stands only when there are no candidates; each failed open overwrites it.
    lastError = ENOENT;
    for (const std::string& path : finder.candidates()) {
        int error = 0;
        if (auto port = TtyUsbPort::open(path, error)) {
            devicePath = path;
            lastError = 0;
            return port;
        }
        lastError = error;
    }
    return nullptr;
}

bool probeUsbDevice(const DeviceFinder& finder, std::string& devicePath) {
    int error = 0;
    auto port = findUsbDevice(finder, devicePath, error);
    if (!port) return false;
    port->close();
    return true;
}

}  // namespace pcupdater::platform
