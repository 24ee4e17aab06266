/*
 * Offers a configurable list of folders as volumes. Both queries work on canonical paths, so links
 * and ".." don't hide a match, and a folder that is missing or not writable drops out.
 */
#include "FolderVolumes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace updatertest {

QStringList FolderVolumes::roots() const {
    QStringList result;
    for (const QString& folder : folders_) {
        const QString canonical = QDir(folder).canonicalPath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isWritable()) result << canonical;
    }
    result.removeDuplicates();
    std::sort(result.begin(), result.end());
    return result;
}

QString FolderVolumes::rootOf(const QString& path) const {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return {};
    QString best;
    for (const QString& root : roots()) {
        // The added slash keeps "/a/bc" out of root "/a/b"; "/" already ends in one.
        const bool inside =
            canonical == root || canonical.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
        if (inside && root.size() > best.size()) best = root;
    }
    return best;
}

}  // namespace updatertest
