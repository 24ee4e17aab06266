#pragma once
// The tool's languages: "Deutsch" is built in (the source texts are
// German), every other one is a translation file
// "<program folder>/Languages/mireDevUpdt_<language>.qm".
#include <QString>
#include <QStringList>

namespace pcupdater {

extern const QString kBuiltInLanguage;  // "Deutsch"

// A language name may name a file: letters, digits, "_" and "-" only.
bool isLanguageName(const QString& name);
QString languagesFolder(const QString& programFolder);
// The translation file of a language (a valid name), whether it exists or not.
QString translationFile(const QString& programFolder, const QString& language);
// The languages the folder holds, "Deutsch" among them, sorted.
QStringList availableLanguages(const QString& programFolder);

}  // namespace pcupdater
