#pragma once
// The test backend of the PC tool's volume list: ordinary folders stand in for the
// mounted volumes.
#include "pcupdater/platform/volumes/VolumeList.h"

namespace updatertest {

class FolderVolumes : public pcupdater::platform::VolumeList {
public:
    explicit FolderVolumes(QStringList folders = {}) : folders_(std::move(folders)) {}
    void setFolders(QStringList folders) { folders_ = std::move(folders); }

    QStringList roots() const override;
    // The root folder that holds path, the longest when they nest.
    QString rootOf(const QString& path) const override;

private:
    QStringList folders_;
};

}  // namespace updatertest
