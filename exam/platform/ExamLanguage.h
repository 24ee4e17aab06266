#pragma once
// The language the exam program runs in, as it reads it from Settings.ini
// and acts on it: the program's texts come from Languages/mirelta_NAME.qm
// where that file loads (German, its own texts, where it does not), and the
// visus icons are the German K+/K- for "Deutsch" alone, the English V+/V-
// for any other name. One rule, for the program and for what tells the
// demo's user what it will show (exam-language).
#include <QString>

class ProgramFolder;

struct ExamLanguage {
    // The key's value as the program reads it ("Deutsch" where it is missing).
    QString name;

    static ExamLanguage of(const ProgramFolder& folder);

    QString programTextsFile() const { return QStringLiteral("mirelta_") + name + QStringLiteral(".qm"); }
    bool germanIcons() const { return name == QLatin1String("Deutsch"); }
    // Whether the program's texts are in this language: German is, as the
    // texts themselves are German; any other name where its file loads.
    bool textsFound(const ProgramFolder& folder) const;
};
