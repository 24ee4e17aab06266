// Mirelta_Exam: started by Mirelta_Main with the path of an exam template
// (blanks written as "|"). Sets up language and splash, loads the template
// into the main window and runs it.
//
// Environment, for runs without the device around it:
//   MIRELTA_EXAM_FOLDER      the program folder (Settings.ini, Languages/, Images/)
//   MIRELTA_EXAM_NOTICE_LOG  message boxes are appended to this file, not shown
//   MIRELTA_EXAM_INSTANCE    the single-instance name (default "Mirelta_Exam")
//   MIRELTA_EXAM_PORTS       "command,restart,pass-through" ports of the link
//                            (default 3490,3595,3596)
#include "shell/ExamPath.h"
#include "shell/NoticeLog.h"
#include "shell/StartUp.h"
#include "shell/ZentraLocal.h"
#include "shell/forms/LoadGui.h"

#include <platform/ExamLanguage.h>
#include <platform/ExamPlatform.h>
#include <platform/QtReportPrinter.h>
#include <platform/SingleInstance.h>
#include <platform/X11SiblingWindow.h>

#include "appfont/AppFont.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

constexpr const char* kProgramName = "Mirelta_Exam";

// The platform with message boxes written to a file, when asked for.
struct LoggedPlatform {
    explicit LoggedPlatform(const QString& logPath) : notifier(logPath), platform(folder, defaults, notifier, random) {}
    ApplicationProgramFolder folder;
    NativeSettingsStore defaults;
    NoticeLogNotifier notifier;
    Rand15 random;
    ExamPlatform platform;
};

LinkSetup linkSetupFromEnvironment() {
    LinkSetup setup;
    const QStringList ports = qEnvironmentVariable("MIRELTA_EXAM_PORTS").split(QLatin1Char(','));
    auto port = [&ports](int index, quint16 fallback) {
        bool ok = false;
        const uint value = ports.value(index).trimmed().toUInt(&ok);
        return ok && value <= 65535 ? quint16(value) : fallback;
    };
    setup.port = port(0, setup.port);
    setup.endpoints.restartPort = port(1, setup.endpoints.restartPort);
    setup.endpoints.passThroughPort = port(2, setup.endpoints.passThroughPort);
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    qDebug().noquote() << "Exam startet... \r";
    const QString examArgument = exampath::fromArguments(argc, argv);

    QApplication app(argc, argv);
    app.setObjectName(QLatin1String(kProgramName));
    QApplication::setApplicationName(QLatin1String(kProgramName));
    appfont::install();
    // The touch panel shows no pointer.
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));

    std::optional<LoggedPlatform> logged;
    if (const QString log = qEnvironmentVariable("MIRELTA_EXAM_NOTICE_LOG"); !log.isEmpty()) {
        logged.emplace(log);
        ExamPlatform::install(&logged->platform);
    }

    const QString instanceName = qEnvironmentVariable("MIRELTA_EXAM_INSTANCE", QLatin1String(kProgramName));
    SingleInstance instance(instanceName);
    if (!instance.claim()) {
        // Said, so that a start that ends here at once is not taken for a
        // crash or a template that failed.
        qDebug().noquote() << "Exam: another Mirelta_Exam runs (" + instance.serverName() + " in " + QDir::tempPath() +
                                  "), asked to come to the front; this start ends \r";
        return 0;
    }

    const ProgramFolder& folder = ExamPlatform::current().folder();
    QFontDatabase::addApplicationFont(folder.filePath(QStringLiteral("georgia.ttf")));

    const ExamLanguage examLanguage = ExamLanguage::of(folder);
    const QString& language = examLanguage.name;
    QTranslator programTexts;
    QTranslator qtTexts;
    // The program's texts are German: German has no file of them to miss.
    if (!programTexts.load(examLanguage.programTextsFile(), folder.languagesFolder()) &&
        language != QLatin1String("Deutsch"))
        qDebug().noquote() << "no translation mirelta_" + language + ".qm \r";
    QApplication::installTranslator(&programTexts);
    if (language != QLatin1String("Englisch")) {
        if (!qtTexts.load(language + QStringLiteral(".qm"), folder.languagesFolder()))
            qDebug().noquote() << "no translation " + language + ".qm \r";
        QApplication::installTranslator(&qtTexts);
    }

    std::unique_ptr<LoadGui> splash = startup::showSplash();

    X11SiblingWindow sibling;
    QtReportPrinter printer(folder);
    auto window = std::make_unique<ZentraLocal>();
    window->setObjectName(QLatin1String(kProgramName));
    window->setWindowTitle(QLatin1String(kProgramName));
    window->setLinkSetup(linkSetupFromEnvironment());
    window->setSiblingWindow(&sibling);
    window->setReportPrinter(&printer);
    window->splash = splash.get();
    window->init();
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(), [w = window.get()] {
        w->raise();
        w->activateWindow();
    });

    if (!window->openExam(examArgument)) {
        splash->close();
        // The link thread ends before the application object goes.
        window->stopLink();
        return 0;
    }

    startup::showInPlaceOfSplash(*window, splash);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const int result = QApplication::exec();
    window.reset();
    return result;
}
