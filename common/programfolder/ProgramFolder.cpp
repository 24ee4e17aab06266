/*
 * Picks a program's file folder from three candidates, checking only the installed one for
 * existence.
 */
#include "programfolder/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace programfolder {

QString resolve(const QString& override, const QString& binaryFolder, const QString& installed) {
    // A relative override is resolved against the current working directory, not the binary's
    // folder.
    if (!override.isEmpty()) return QDir::cleanPath(QDir(override).absolutePath());
    if (!installed.isEmpty()) {
        const QString packaged = QDir::cleanPath(QDir(binaryFolder).absoluteFilePath(installed));
        if (QFileInfo(packaged).isDir()) return packaged;
    }
    return QDir::cleanPath(binaryFolder);
}

}  // namespace programfolder
