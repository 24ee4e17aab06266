#pragma once
// The test backend of the volume list: ordinary folders stand in for the
// mounted volumes.
#include "VolumeList.h"

namespace pcupdater::platform {

class FolderVolumes : public VolumeList {
public:
    explicit FolderVolumes(QStringList folders = {}) : folders_(std::move(folders)) {}
    void setFolders(QStringList folders) { folders_ = std::move(folders); }

    QStringList roots() const override;
    // The root folder that holds path, the longest when they nest.
    QString rootOf(const QString& path) const override;

private:
    QStringList folders_;
};

}  // namespace pcupdater::platform
