/*
 * Reads the language name from the program folder's settings and tests whether its texts load.
 */
#include "platform/ExamLanguage.h"

#include <QTranslator>

#include "platform/ProgramFolder.h"

ExamLanguage ExamLanguage::of(const ProgramFolder& folder) {
    return {folder.setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString(), folder.settingsUnread()};
}

bool ExamLanguage::textsFound(const ProgramFolder& folder) const {
    if (name == QLatin1String("Deutsch")) return true;
    // Serves only as a trial load; this translator is never installed.
    QTranslator texts;
    return texts.load(programTextsFile(), folder.languagesFolder());
}
