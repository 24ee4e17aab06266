/*
 * Turns the ini file's usb section into UsbSettings, trimming each value; an id that does not
 * parse leaves its default standing.
 */
#include "pcupdater/link/DeviceSettings.h"

#include <QSettings>

namespace pcupdater {

platform::UsbSettings readUsbSettings(const QString& iniPath) {
    platform::UsbSettings settings;
    const QSettings ini(iniPath, QSettings::IniFormat);
    unsigned id = 0;
    if (platform::parseUsbId(ini.value(QStringLiteral("usb/vendor")).toString().trimmed().toStdString(), id))
        settings.vendor = id;
    if (platform::parseUsbId(ini.value(QStringLiteral("usb/product")).toString().trimmed().toStdString(), id))
        settings.product = id;
    // Assigned without a check: a missing key gives an empty path.
    settings.device = ini.value(QStringLiteral("usb/device")).toString().trimmed().toStdString();
    return settings;
}

}  // namespace pcupdater
