#pragma once
// The real volume list: QStorageInfo's mounted volumes that sit on a block
// device, are ready and are not mounted read-only (pseudo file systems such
// as proc or tmpfs are no drives).
#include "pcupdater/platform/volumes/VolumeList.h"

namespace pcupdater::platform {

class StorageVolumes : public VolumeList {
public:
    QStringList roots() const override;
    QString rootOf(const QString& path) const override;
};

}  // namespace pcupdater::platform
