/*
 * Settles which folders the tool works with and bundles them with the real dialogs, clock and
 * volumes. The program folder is resolved first, because the received folder is derived from it.
 */
#include "pcupdater/window/UpdaterServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "programfolder/ProgramFolder.h"

#include "pcupdater/platform/volumes/StorageVolumes.h"

namespace pcupdater {

const char* const kProgramFolderVariable = "PCUPDATER_PROGRAM_DIR";

QString defaultProgramFolder() {
    // An installed tool reads its package's folder (../lib/mirelta-pcupdater
    // beside /usr/bin: the update data holds the device's programs).
    return programfolder::resolve(qEnvironmentVariable(kProgramFolderVariable), QCoreApplication::applicationDirPath(),
                                  QStringLiteral(MIRELTA_PCUPDATER_INSTALLED_FOLDER));
}

QString receivedFolderFor(const QString& programFolder) {
    // Also false for a folder that does not exist, which then leads to the user's own folder.
    if (QFileInfo(programFolder).isWritable()) return programFolder;
    // Qt builds this path from the organisation and application names, so they must be set before.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

UpdaterServices realServices() {
    UpdaterServices services;
    services.programFolder = defaultProgramFolder();
    services.receivedFolder = receivedFolderFor(services.programFolder);
    services.dialogs = std::make_shared<QtDialogs>();
    services.clock = std::make_shared<RealClock>();
    services.volumes = std::make_shared<platform::StorageVolumes>();
    return services;
}

}  // namespace pcupdater
