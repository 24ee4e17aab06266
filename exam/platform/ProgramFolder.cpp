#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

ProgramFolder::~ProgramFolder() = default;

QString ProgramFolder::filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

QVariant ProgramFolder::setting(const QString& key, const QVariant& defaultValue) const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString ApplicationProgramFolder::path() const { return QCoreApplication::applicationDirPath(); }

FixedProgramFolder::FixedProgramFolder(QString path) : path_(QDir::cleanPath(path)) {}
