#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

ProgramFolder::~ProgramFolder() = default;

QString ProgramFolder::filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

QVariant ProgramFolder::setting(const QString& key, const QVariant& defaultValue) const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

// MIRELTA_EXAM_FOLDER, when set, gives the demo and the end-to-end test a
// folder (Settings.ini, Languages/, Images/) of their own.
QString ApplicationProgramFolder::path() const {
    const QString override = qEnvironmentVariable("MIRELTA_EXAM_FOLDER");
    if (!override.isEmpty()) return QDir::cleanPath(override);
    return QCoreApplication::applicationDirPath();
}
