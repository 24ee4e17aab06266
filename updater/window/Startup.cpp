/*
 * Runs the tool from its arguments to its result code. The arguments are parsed first, then the
 * language comes from them or from the dialog, its translation is installed, and only then is the
 * update window built, because its constructor already fetches translated texts. An autostart
 * option begins its mode before the event loop runs. Leaving without a language or without its
 * translation file returns 0, the same value as an update that did not succeed.
 */
#include "pcupdater/window/Startup.h"

#include "appfont/AppFont.h"

#include <QApplication>
#include <QFileInfo>
#include <QTranslator>
#include <QtDebug>

#include "pcupdater/window/LanguageChanger.h"
#include "pcupdater/window/Languages.h"
#include "pcupdater/window/PcUpdater.h"

namespace pcupdater {

namespace {

const QString kLanguageOption = QStringLiteral("lang_");
const QString kCableOption = QStringLiteral("autostarCable");
const QString kStickOption = QStringLiteral("autostarStick");

// Takes the translator off the application again when the start is over.
class InstalledTranslator {
public:
    explicit InstalledTranslator(QApplication& app) : app_(app) {}
    ~InstalledTranslator() {
        if (installed_) app_.removeTranslator(&translator_);
    }
    void install(const QString& folder, const QString& file) {
        // A file that does not load leaves the tool untranslated.
        if (!translator_.load(file, folder)) qWarning().noquote() << "Cannot load the translation" << folder + file;
        installed_ = app_.installTranslator(&translator_);
    }

private:
    QApplication& app_;
    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace

StartOptions parseStartOptions(const QStringList& arguments) {
    StartOptions options;
    // Index 0 is the program itself. A missing argument reads as an empty string, which matches no
    // option.
    const QString first = arguments.value(1);
    const QString second = arguments.value(2);
    if (first.startsWith(kLanguageOption)) {
        options.languageGiven = true;
        // "lang_English" gives "English"; a bare "lang_" counts as given with an empty name, which
        // commandLineLanguage() later turns into the built-in language.
        options.language = QString(first).remove(kLanguageOption);
    } else if (second.startsWith(kLanguageOption)) {
        options.languageGiven = true;
        options.language = QString(second).remove(kLanguageOption);
    }
    // Cable mode wins when both modes are asked for, so at most one of the two flags is set.
    options.autostartCable = first.startsWith(kCableOption) || second.startsWith(kCableOption);
    options.autostartStick =
        !options.autostartCable && (first.startsWith(kStickOption) || second.startsWith(kStickOption));
    return options;
}

QString commandLineLanguage(const QString& given) {
    if (isLanguageName(given)) return given;
    qWarning().noquote() << "Not a language name, the tool runs in" << kBuiltInLanguage + ":" << given;
    return kBuiltInLanguage;
}

int runUpdater(QApplication& app, const QStringList& arguments, const UpdaterServices& services) {
    appfont::install();
    const StartOptions options = parseStartOptions(arguments);
    // Declared before the window, so it is destroyed after it and the translation stays installed
    // for the window's whole life.
    InstalledTranslator translator(app);

    // Built before the translation is installed: the dialog is always German.
    LanguageChanger dialog(services.programFolder);
    // Stays empty when the dialog is declined, which ends the start below.
    QString language;
    if (!options.languageGiven) {
        if (services.dialogs->run(dialog)) language = dialog.chosenLanguage();
    } else {
        language = commandLineLanguage(options.language);
        // Only the place of the window is taken from the dialog.
        dialog.show();
        dialog.close();
    }
    if (language.isEmpty()) return 0;

    if (language != kBuiltInLanguage) {
        const QString file = translationFile(services.programFolder, language);
        if (!QFileInfo::exists(file)) {
            qWarning().noquote() << "No translation for" << language + ":" << file;
            return 0;
        }
        // The slash at the end lets install() join folder and file in its warning.
        translator.install(languagesFolder(services.programFolder) + QLatin1Char('/'), QFileInfo(file).fileName());
    }

    PcUpdater window(services);
    window.move(dialog.x(), dialog.y() - 50);
    window.show();
    if (options.autostartCable)
        window.autostartCable();
    else if (options.autostartStick)
        window.autostartStick();
    // An autostarted mode can close the window before this point, for example when the retry
    // question is declined; exec() would then wait for a close that has already happened.
    if (window.isVisible()) app.exec();
    return window.resultCode();
}

}  // namespace pcupdater
