// The device's USB ids or fixed path from dSettings.ini.
#include <gtest/gtest.h>

#include <QFile>

#include "pcupdater/link/DeviceSettings.h"
#include "TempFolder.h"

namespace {

// Each row's text is written as a real dSettings.ini into a temporary folder and read back by
// readUsbSettings, whose result is compared with the ids and path of that row. The file has to be
// closed before it is read, so that the bytes have left QFile's buffer.
pcupdater::platform::UsbSettings read(const QByteArray& ini) {
    testsupport::TempDir folder("dsettings");
    const QString path = QString::fromStdString(folder.file("dSettings.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(ini);
    file.close();
    return pcupdater::readUsbSettings(path);
}

TEST(DeviceSettings, IdsAndFixedPath) {
    struct Row {
        const char* name;
        QByteArray ini;
        unsigned vendor, product;
        std::string device;
    };
    // What a row does not set is expected to stay as a fresh UsbSettings has it.
    const pcupdater::platform::UsbSettings defaults;
    for (const Row& r : {
             Row{"ids", "[usb]\nvendor=1d6b\nproduct=0x0104\n", 0x1D6B, 0x0104, ""},
             Row{"fixed path", "[usb]\ndevice=/dev/mirelta-device\n", defaults.vendor, defaults.product,
                 "/dev/mirelta-device"},
             Row{"no usb section", "[VersionInfo]\nUpdate=1.0.5\n", defaults.vendor, defaults.product, ""},
             Row{"ids that are no hex", "[usb]\nvendor=xyz\nproduct=123456\n", defaults.vendor, defaults.product, ""},
         }) {
        SCOPED_TRACE(r.name);
        const auto s = read(r.ini);
        EXPECT_EQ(s.vendor, r.vendor);
        EXPECT_EQ(s.product, r.product);
        EXPECT_EQ(s.device, r.device);
    }
    // The rows compare the defaults only with themselves; the literal ids here pin their values,
    // for a file that cannot be opened.
    const auto missing = pcupdater::readUsbSettings(QStringLiteral("/nonexistent/dSettings.ini"));
    EXPECT_EQ(missing.vendor, 0x0525u);
    EXPECT_EQ(missing.product, 0xA4A7u);
}

}  // namespace
