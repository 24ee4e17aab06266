#pragma once
// The language the exam program runs in, as it reads it from Settings.ini
// and acts on it: the program's texts come from Languages/mirelta_NAME.qm
// where that file loads (German, its own texts, where it does not), and the
// icons of the contrast and glare steps are the German K+/K- for "Deutsch"
// alone, the English C+/C- for any other name. One rule, for the program and for what tells the
// demo's user what it will show (exam-language).
#include <QString>

class ProgramFolder;

struct ExamLanguage {
    // The key's value as the program reads it ("Deutsch" where it is missing).
    QString name;
    // Why Settings.ini could not be read, where it could not (the name is
    // then the default), else empty.
    QString settingsUnread;

    static ExamLanguage of(const ProgramFolder& folder);

    QString programTextsFile() const { return QStringLiteral("mirelta_") + name + QStringLiteral(".qm"); }
    bool germanIcons() const { return name == QLatin1String("Deutsch"); }
    // Whether the program's texts are in this language: German is, as the
    // texts themselves are German; any other name where its file loads.
    bool textsFound(const ProgramFolder& folder) const;
};
