#include "pcupdater/window/UpdaterServices.h"

#include <QCoreApplication>
#include <QDir>

#include "pcupdater/platform/volumes/StorageVolumes.h"

namespace pcupdater {

const char* const kProgramFolderVariable = "PCUPDATER_PROGRAM_DIR";

QString defaultProgramFolder() {
    const QString folder = qEnvironmentVariable(kProgramFolderVariable);
    if (!folder.isEmpty()) return QDir(folder).absolutePath();
    return QCoreApplication::applicationDirPath();
}

UpdaterServices realServices() {
    UpdaterServices services;
    services.programFolder = defaultProgramFolder();
    services.dialogs = std::make_shared<QtDialogs>();
    services.clock = std::make_shared<RealClock>();
    services.volumes = std::make_shared<platform::StorageVolumes>();
    return services;
}

}  // namespace pcupdater
