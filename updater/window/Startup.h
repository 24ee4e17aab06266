#pragma once
// The start of the tool: the command line's options, the language (from
// the command line or the language dialog), its translation, the window,
// and the window's result code as the program's exit code.
#include <QString>
#include <QStringList>

#include "pcupdater/window/UpdaterServices.h"

class QApplication;

namespace pcupdater {

// Only the first two arguments count; each is tested, case-sensitively,
// for beginning with an option word.
struct StartOptions {
    bool languageGiven = false;
    QString language;  // with every "lang_" removed, as given
    bool autostartCable = false;
    bool autostartStick = false;
};

// arguments: as QCoreApplication::arguments() gives them (the program first).
StartOptions parseStartOptions(const QStringList& arguments);

// The language a command line's choice stands for: the name as given when
// it is a valid language name, else the built-in language.
QString commandLineLanguage(const QString& given);

// The entry routine, after the application object exists: 0 when the
// language dialog was cancelled or the language's file is missing (no
// window then), else the window's result code once its event loop ends.
int runUpdater(QApplication& app, const QStringList& arguments, const UpdaterServices& services);

}  // namespace pcupdater
