#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "programfolder/ProgramFolder.h"

ProgramFolder::~ProgramFolder() = default;

QString ProgramFolder::filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

QVariant ProgramFolder::setting(const QString& key, const QVariant& defaultValue) const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString ProgramFolder::settingsUnread() const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    if (settings.status() == QSettings::NoError) return QString();
    const QFileInfo file(settingsFile());
    if (file.isDir()) return QStringLiteral("it is a folder");
    QFile opened(settingsFile());
    if (!opened.open(QIODevice::ReadOnly)) return opened.errorString();
    return settings.status() == QSettings::FormatError ? QStringLiteral("it is no INI file")
                                                       : QStringLiteral("it could not be read");
}

// MIRELTA_EXAM_FOLDER, when set, gives the demo and the end-to-end test a
// folder (Settings.ini, Languages/, Images/) of their own; an installed
// program reads its package's folder, whose Settings.ini is the one in /etc.
QString ApplicationProgramFolder::path() const {
    return programfolder::resolve(qEnvironmentVariable("MIRELTA_EXAM_FOLDER"), QCoreApplication::applicationDirPath(),
                                  QStringLiteral(MIRELTA_EXAM_INSTALLED_FOLDER));
}
