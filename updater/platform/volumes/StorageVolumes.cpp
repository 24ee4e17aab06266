/*
 * Picks out writable, ready volumes on device nodes and gives their root folders. Listing and
 * lookup share the same filter and the same canonical path, so their results can be compared as
 * strings.
 */
#include "pcupdater/platform/volumes/StorageVolumes.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace pcupdater::platform {

namespace {

bool isDrive(const QStorageInfo& volume) {
    return volume.isValid() && volume.isReady() && !volume.isReadOnly() &&
           volume.device().startsWith(QByteArrayLiteral("/dev/"));
}

QString canonicalRoot(const QStorageInfo& volume) {
    const QString canonical = QDir(volume.rootPath()).canonicalPath();
    // canonicalPath() is empty when the path cannot be resolved; the plain root then serves.
    return canonical.isEmpty() ? volume.rootPath() : canonical;
}

}  // namespace

QStringList StorageVolumes::roots() const {
    QStringList result;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (isDrive(volume)) result << canonicalRoot(volume);
    result.removeDuplicates();
    // Sorting makes the list independent of mount order.
    std::sort(result.begin(), result.end());
    return result;
}

QString StorageVolumes::rootOf(const QString& path) const {
    const QStorageInfo volume(path);
    return isDrive(volume) ? canonicalRoot(volume) : QString();
}

}  // namespace pcupdater::platform
