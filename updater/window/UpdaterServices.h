#pragma once
// What the update window is given from outside: its program folder (where
// dSettings.ini, Languages/ and updates/device/ lie), its dialogs, its
// clock, the volumes stick mode may write to, and the link's time-outs.
// The program passes the real ones; tests pass their own.
#include <QString>

#include <memory>

#include "pcupdater/window/Clock.h"
#include "pcupdater/window/Dialogs.h"
#include "pcupdater/link/LinkOptions.h"
#include "pcupdater/platform/volumes/VolumeList.h"

namespace pcupdater {

struct UpdaterServices {
    QString programFolder;
    // Where the device's database is kept: the program folder where this
    // user may write there (a build folder, the demo's), else this user's
    // own data folder, as an installed tool's folder is root's.
    QString receivedFolder;
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<const platform::VolumeList> volumes;
    LinkOptions linkOptions;
    LinkLog linkLog = debugOutputLog();
};

// The environment variable that moves the program folder elsewhere (the
// demo, process tests); unset, it is the program file's own folder.
extern const char* const kProgramFolderVariable;  // "PCUPDATER_PROGRAM_DIR"
QString defaultProgramFolder();
QString receivedFolderFor(const QString& programFolder);

// Qt's dialogs, the real clock, the mounted volumes, the device's time-outs.
UpdaterServices realServices();

}  // namespace pcupdater
