#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QSettings>

#include "programfolder/ProgramFolder.h"

ProgramFolder::~ProgramFolder() = default;

QString ProgramFolder::filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

QVariant ProgramFolder::setting(const QString& key, const QVariant& defaultValue) const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

// MIRELTA_EXAM_FOLDER, when set, gives the demo and the end-to-end test a
// folder (Settings.ini, Languages/, Images/) of their own; an installed
// program reads its package's folder, whose Settings.ini is the one in /etc.
QString ApplicationProgramFolder::path() const {
    return programfolder::resolve(qEnvironmentVariable("MIRELTA_EXAM_FOLDER"), QCoreApplication::applicationDirPath(),
                                  QStringLiteral(MIRELTA_EXAM_INSTALLED_FOLDER));
}
