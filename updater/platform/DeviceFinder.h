#pragma once
// Where the device's tty may be: the candidates in the order they are
// tried, and the search that opens the first one that opens.
#include <memory>
#include <string>
#include <vector>

#include "pcupdater/platform/UsbPort.h"

namespace pcupdater::platform {

// What dSettings.ini says about the device: its USB vendor and product id
// (four hex digits each) or a fixed tty path, which then wins.
struct UsbSettings {
    unsigned vendor = 0x0525;   // the Linux USB serial gadget's ids, which
    unsigned product = 0xA4A7;  // the device's USB serial function reports
    std::string device;         // a fixed path (tests, unusual setups)
};

// Reads a USB id as udev spells it ("0525", also "0x0525"); false when the
// text is no hex number of at most four digits.
bool parseUsbId(const std::string& text, unsigned& id);

class DeviceFinder {
public:
    virtual ~DeviceFinder() = default;
    // The tty paths that may be the device, in the order to try them.
    virtual std::vector<std::string> candidates() const = 0;
};

// One fixed path.
class FixedPathFinder : public DeviceFinder {
public:
    explicit FixedPathFinder(std::string path) : path_(std::move(path)) {}
    std::vector<std::string> candidates() const override { return {path_}; }

private:
    std::string path_;
};

// A list of paths, tried in order (tests of the search).
class PathListFinder : public DeviceFinder {
public:
    explicit PathListFinder(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    std::vector<std::string> candidates() const override { return paths_; }

private:
    std::vector<std::string> paths_;
};

// libudev: every tty whose USB device has the vendor and product id, in
// udev's enumeration order.
class UdevDeviceFinder : public DeviceFinder {
public:
    UdevDeviceFinder(unsigned vendor, unsigned product) : vendor_(vendor), product_(product) {}
    std::vector<std::string> candidates() const override;

private:
    unsigned vendor_;
    unsigned product_;
};

std::unique_ptr<DeviceFinder> makeDeviceFinder(const UsbSettings& settings);

// The first candidate that opens (TtyUsbPort): the port, with devicePath
// set to its path; null when none opens, lastError then holds the errno of
// the last failed open (ENOENT when there was no candidate).
std::unique_ptr<UsbPort> findUsbDevice(const DeviceFinder& finder, std::string& devicePath, int& lastError);
// findUsbDevice, closing the port again; true when a device was found.
bool probeUsbDevice(const DeviceFinder& finder, std::string& devicePath);

}  // namespace pcupdater::platform
