#pragma once
// A PC link for a test: ZentraCom on a tty path, a private program folder
// with its update data folder, the link's debug lines and its signals.
#include <QString>

#include <memory>
#include <string>

#include "LinkRecorder.h"
#include "LogLines.h"
#include "TempFolder.h"
#include "pcupdater/link/ZentraCom.h"

namespace updatertest {

// The device's time-outs, shortened where a test would only wait.
pcupdater::LinkOptions testOptions();

class LinkHarness {
public:
    explicit LinkHarness(const std::string& ttyPath, const pcupdater::LinkOptions& options = testOptions());
    ~LinkHarness();  // asks the loop to end and waits for it

    // The window's calling order for a cable-mode connection, up to the
    // reset; the thread is started unless start is false.
    bool open(bool start = true);
    // open, then the abort and the version request; true once the device
    // has been found.
    bool connect(int timeoutMs = 10000);

    pcupdater::ZentraCom& link() { return *link_; }
    LinkRecorder& recorder() { return *recorder_; }
    LogLines& log() { return log_; }

    QString programFolder() const { return QString::fromStdString(folder_.path()); }
    // A folder below the program folder ("updates/device/Images"), created.
    QString folder(const QString& relative) const;
    // A file of `size` bytes of a fixed pattern; its path.
    QString writeFile(const QString& relative, qint64 size, int seed = 0) const;

private:
    testsupport::TempDir folder_{"pclink"};
    LogLines log_;
    std::unique_ptr<pcupdater::ZentraCom> link_;
    std::unique_ptr<LinkRecorder> recorder_;
};

// The bytes of writeFile.
QByteArray patternBytes(qint64 size, int seed);
QByteArray readWhole(const QString& path);

}  // namespace updatertest
