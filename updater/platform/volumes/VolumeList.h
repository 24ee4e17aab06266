#pragma once
// Where stick mode may write: the PC's drives, which on Linux are the
// mounted volumes. Their roots come in a fixed order, and where two volumes
// would both do, the later one wins (as the higher drive letter did).
#include <QString>
#include <QStringList>

namespace pcupdater::platform {

class VolumeList {
public:
    virtual ~VolumeList() = default;
    // Canonical root folders of the mounted, ready, writable volumes, in
    // plain string order.
    virtual QStringList roots() const = 0;
    // The canonical root of the volume that holds path; empty when the path
    // lies on none of them.
    virtual QString rootOf(const QString& path) const = 0;
};

}  // namespace pcupdater::platform
