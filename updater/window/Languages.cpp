/*
 * Maps language names to translation file paths and back. translationFile() puts prefix and suffix
 * around a name, and availableLanguages() strips them from the files it finds, keeping names that
 * isLanguageName() accepts.
 */
#include "pcupdater/window/Languages.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace pcupdater {

namespace {

const QString kPrefix = QStringLiteral("mireDevUpdt_");
const QString kSuffix = QStringLiteral(".qm");

}  // namespace

const QString kBuiltInLanguage = QStringLiteral("Deutsch");

bool isLanguageName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(name).hasMatch();
}

QString languagesFolder(const QString& programFolder) { return programFolder + QStringLiteral("/Languages"); }

QString translationFile(const QString& programFolder, const QString& language) {
    return languagesFolder(programFolder) + QLatin1Char('/') + kPrefix + language + kSuffix;
}

QStringList availableLanguages(const QString& programFolder) {
    QStringList languages;
    const QStringList files =
        QDir(languagesFolder(programFolder)).entryList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files);
    // Each name is a copy because it is cut in place: "mireDevUpdt_English.qm" becomes "English",
    // while "mireDevUpdt_.qm" becomes empty and fails the name check.
    for (QString name : files) {
        name.remove(kPrefix);
        name.remove(kSuffix);
        // A file whose name could not be given back on the command line is
        // no language.
        if (isLanguageName(name) && name != kBuiltInLanguage) languages << name;
    }
    // Added after the loop has skipped it, so it appears exactly once, even when the folder is
    // missing.
    languages << kBuiltInLanguage;
    std::sort(languages.begin(), languages.end());
    return languages;
}

}  // namespace pcupdater
