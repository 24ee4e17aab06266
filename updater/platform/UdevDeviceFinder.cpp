/*
 * Lists the device nodes of ttys whose USB parent carries the wanted vendor and product ids. It
 * scans the tty subsystem, climbs from each tty to its USB device and compares the ids there. When
 * udev itself fails the list is empty, which the search reports like an absent device.
 */
#include <libudev.h>

#include <memory>

#include "pcupdater/platform/DeviceFinder.h"

namespace pcupdater::platform {
namespace {

// One deleter serves all three handle types; each overload drops the one reference its owner
// holds.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

bool attributeIs(udev_device* device, const char* name, unsigned wanted) {
    const char* value = udev_device_get_sysattr_value(device, name);
    unsigned id = 0;
    // Compared as numbers, so the case of the hex digits does not matter. A missing attribute is
    // no match.
    return value != nullptr && parseUsbId(value, id) && id == wanted;
}

}  // namespace

std::vector<std::string> UdevDeviceFinder::candidates() const {
    std::vector<std::string> paths;
    UdevPtr<udev> context(udev_new());
    if (!context) return paths;
    UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return paths;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        UdevPtr<udev_device> tty(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!tty) continue;
        const char* node = udev_device_get_devnode(tty.get());
        // The parent belongs to the tty and is released with it.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_device");
        // Ttys without a USB ancestor, such as virtual consoles, drop out here. The node string
        // belongs to the tty handle, so it is copied before that is released.
        if (node == nullptr || usb == nullptr) continue;
        if (attributeIs(usb, "idVendor", vendor_) && attributeIs(usb, "idProduct", product_)) paths.emplace_back(node);
    }
    return paths;
}

}  // namespace pcupdater::platform
