// Shows the main window's form and the dialogs for looking at them, or,
// with --save FOLDER, writes each as a PNG file there:
//     shell_forms_viewer [main|pressed|splash|wait|question|message]
//     shell_forms_viewer --save FOLDER
#include "../MainFormWindow.h"

#include "shell/forms/InfoWindow.h"
#include "shell/forms/LoadGui.h"
#include "shell/forms/LoadGuiSmall.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Builds the widget for one name and hands ownership to the caller. Names are compared in turn,
// and whatever matches none of the earlier ones ends as the message dialog, so main checks the
// name against its list first.
std::unique_ptr<QWidget> make(const QString& which) {
    if (which == QLatin1String("main") || which == QLatin1String("pressed")) {
        auto window = std::make_unique<MainFormWindow>();
        if (which == QLatin1String("pressed")) {
            // setDown only changes how a button looks; it emits no clicked signal, so no slot
            // runs.
            window->ui.pbTest_AM_L->setDown(true);
            window->ui.pBShowNext->setDown(true);
            window->ui.pbTest_VisusPLUS->setDown(true);
            window->ui.pbShowSettings->setDown(true);
        }
        return window;
    }
    if (which == QLatin1String("splash")) {
        auto splash = std::make_unique<LoadGui>();
        splash->progressBar()->setValue(50);
        return splash;
    }
    if (which == QLatin1String("wait")) return std::make_unique<LoadGuiSmall>();
    auto info = std::make_unique<InfoWindow>();
    info->setGeometry(0, 65, 800, 354);
    if (which == QLatin1String("question")) {
        info->setButtons(false, true, true, false);
        info->setText(QStringLiteral("Sollen alle Ergebnisse zurückgesetzt werden?"));
    } else {
        info->setButtons(true, false, false, false);
        info->setText(QStringLiteral("Druckvorgang abgebrochen...\nEs wurde kein Drucker gefunden!"));
    }
    return info;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QStringList all = {"main", "pressed", "splash", "wait", "question", "message"};
    if (args.size() == 2 && args[0] == QLatin1String("--save")) {
        QDir folder(args[1]);
        // Creating "." makes the folder itself with its missing parents, and succeeds when it
        // already exists.
        if (!folder.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
            return 1;
        }
        for (const QString& which : all) {
            auto w = make(which);
            // A widget has to be shown and its pending events handled before the grab, so that
            // layout and polish are done.
            w->show();
            QApplication::processEvents();
            const QString path = folder.filePath(which + QStringLiteral(".png"));
            // The first failed write ends the run with 1; pictures saved before it stay in the
            // folder.
            if (!w->grab().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        return 0;
    }
    // Without arguments this is "main". A "--save" without a folder also arrives here, is not in
    // the list and gives the usage text with exit code 2.
    const QString which = args.value(0, QStringLiteral("main"));
    if (!all.contains(which)) {
        std::fprintf(stderr, "usage: shell_forms_viewer [%s] | --save FOLDER\n", qPrintable(all.join('|')));
        return 2;
    }
    // Declared after app, so the widget is destroyed before the application object.
    auto w = make(which);
    w->move(0, 0);
    w->show();
    return app.exec();
}
