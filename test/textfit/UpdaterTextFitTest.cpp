// Every screen of the PC update tool in German, English and French: the
// language dialog, the start screen, a cable update from connecting through
// the start frame, the manual selection and every part with its pauses to
// the end (and the end of an update that lost a part), the device-not-found
// question and stick mode. Each label, button, check box, radio button and
// list entry must fit the room its widget gives it in the tool's default
// font. The status texts are checked as each one appears.
#include "TextFit.h"

#include "appfont/AppFont.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "linkwire/CommandWords.h"
#include "pcupdater/window/Dialogs.h"
#include "pcupdater/window/LanguageChanger.h"
#include "pcupdater/window/PcUpdater.h"
#include "ScriptedDevice.h"
#include "pcupdater/window/UpdateManualGui.h"
#include "WindowRig.h"
#include "ui_PcUpdater.h"

using namespace updatertest;
using pcupdater::PcUpdater;
namespace command = linkwire::command;

namespace {

const char* const kDeviceInfo = "1.0.005~311~0001~Mirelta~";

struct Language {
    const char* name;
    const char* qmFile;  // nullptr: German, the source
};

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// What a screen shows: the texts of its visible labels and buttons, so that
// a screen is checked again only once it changed.
QString shownTexts(QWidget* window) {
    QString texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible()) texts += label->text() + QLatin1Char('|');
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible()) texts += button->text() + QLatin1Char('|');
    return texts;
}

// The end of an update, in the language shown.
bool finished(const StatusLog& status) {
    for (const char* end :
         {"Update erfolgreich abgeschlossen.", "Update fehlgeschlagen! Nicht alle Teile wurden übertragen."})
        if (status.contains(QCoreApplication::translate("pcupdater::PcUpdater", end))) return true;
    return false;
}

class UpdaterTextFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        // The tool's default font, as its start installs it.
        appfont::install();
        if (GetParam().qmFile) {
            ASSERT_TRUE(translator.load(QLatin1String(GetParam().qmFile)));
            QApplication::installTranslator(&translator);
        }
    }
    void TearDown() override { QApplication::removeTranslator(&translator); }

    QString screen(const QString& what) const { return QLatin1String(GetParam().name) + QStringLiteral(": ") + what; }

    void check(QWidget* window, const QString& what) {
        settle();
        found.check(window, screen(what));
        keepPicture(window, what);
    }

    // TEXTFIT_SHOTS=FOLDER keeps a picture of each screen, to look at.
    void keepPicture(QWidget* window, const QString& what) const {
        const QString shots = qEnvironmentVariable("TEXTFIT_SHOTS");
        if (shots.isEmpty()) return;
        QString file = screen(what);
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        window->grab().save(shots + QLatin1Char('/') + file.left(80) + QStringLiteral(".png"));
    }

    // Checks the window whenever what it shows changes, until done().
    bool watch(PcUpdater& window, const QString& what, const std::function<bool()>& done, int timeoutMs = 60000) {
        QString last;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const QString now = shownTexts(&window);
            if (now == last) return;
            last = now;
            const QString shown = what + QStringLiteral(" / ") + window.form().lbMiddleInfo->text();
            found.check(&window, screen(shown));
            keepPicture(&window, shown);
        });
        watcher.start();
        const bool ended = waitFor(done, timeoutMs);
        watcher.stop();
        check(&window, what + QStringLiteral(" end"));
        return ended;
    }

    // A cable update of one picture against a device answering from
    // `script`, each screen checked to its end; the status texts shown.
    QStringList updateOnePicture(Script script, const QString& what) {
        ScriptedDevice device(std::move(script));
        WindowFolder folder;
        folder.writeSettings(device.path(), "1.0.005", "311");
        folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(5000, 'a'));
        StatusLog status;
        PcUpdater window(folder.services());
        window.show();
        window.autostartCable();
        EXPECT_TRUE(watch(window, what, [&] { return finished(status); }));
        return status.texts();
    }

    // A dialog the window runs: shown and checked, then answered.
    void checkDialogs(WindowFolder& folder, bool accept) {
        folder.dialogs->onDialog = [this, accept](QDialog& dialog) {
            dialog.show();
            check(&dialog, QString::fromLatin1(dialog.metaObject()->className()));
            return accept;
        };
    }

    QTranslator translator;
    textfit::Collector found;
};

TEST_P(UpdaterTextFit, TheLanguageDialogFits) {
    WindowFolder folder;
    folder.copyTranslations();
    pcupdater::LanguageChanger dialog(folder.path());
    dialog.show();
    check(&dialog, QStringLiteral("language dialog"));
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

TEST_P(UpdaterTextFit, ACableUpdateFitsFromStartToEnd) {
    ScriptedDevice device(plinthLike(kDeviceInfo));
    WindowFolder folder;
    folder.writeSettings(device.path(), "1.0.099", "999");
    folder.writeAllParts();
    StatusLog status;
    PcUpdater window(folder.services());
    window.show();
    check(&window, QStringLiteral("start screen"));

    // The start frame, then the manual selection (cancelled).
    window.form().pbUSBStick_2->click();
    ASSERT_TRUE(
        watch(window, QStringLiteral("connecting"), [&] { return window.form().qfUpdtCable->isVisibleTo(&window); }));
    checkDialogs(folder, false);
    window.form().pbManualSett->setEnabled(true);
    window.form().pbManualSett->click();
    settle();

    // Every part with its pauses, to the end.
    window.form().pbClose->click();
    ASSERT_TRUE(watch(window, QStringLiteral("cable update"), [&] { return finished(status); }));
    EXPECT_GT(found.screensChecked(), 10);
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

TEST_P(UpdaterTextFit, AnUpdateThatLostAPartFits) {
    updateOnePicture(
        [](const Received& r, int) {
            if (r.hasSub && r.sub == "SET_IMG" && r.number == 2) return answerWith(command::RE_FAIL, r);
            return plinthLike(kDeviceInfo)(r, 0);
        },
        QStringLiteral("failing update"));
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

// The box naming a command the device refused: the tool sends only data
// transfers, so their description is the one it can show.
TEST_P(UpdaterTextFit, TheRefusedCommandBoxFits) {
    const QStringList shown =
        updateOnePicture(refusesThePictureOnTheResend(kDeviceInfo), QStringLiteral("refused command"));
    const QString named = QCoreApplication::translate("ComPacket", "Datentransfer");
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [&](const QString& text) { return text.contains(named); }));
    // Five lines, two more than the label's place in the form holds.
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

TEST_P(UpdaterTextFit, TheDeviceNotFoundQuestionFits) {
    WindowFolder folder;
    folder.writeSettings("/nonexistent/tty", "1", "2");
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick_2->click();
    settle();
    ASSERT_FALSE(folder.dialogs->asked.isEmpty());
    // The box as the tool shows it, with the text it was asked.
    const AskedDialog& asked = folder.dialogs->asked.first();
    const auto box = pcupdater::makeYesNoBox(&window, asked.title, asked.text);
    box->show();
    check(box.get(), QStringLiteral("device-not-found question"));
    check(&window, QStringLiteral("start screen after the question"));
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

TEST_P(UpdaterTextFit, StickModeFits) {
    WindowFolder folder;
    for (const char* file : {"Images/a.png", "Templates/t1.vax", "Mirelta_Exam.exe"})
        folder.writeFile(QStringLiteral("updates/device/") + file, QByteArray(file));
    const QString root = folder.path() + QStringLiteral("/volumes/E");
    QDir().mkpath(root);
    folder.writeFile(QStringLiteral("volumes/E/Autorun.inf"), "[autorun]\r\nlabel=Corlane USB-Stick\r\n");
    folder.volumes->setFolders({root});
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick->click();
    ASSERT_TRUE(watch(window, QStringLiteral("stick"), [&] {
        return window.form().pbClose->text() != QCoreApplication::translate("pcupdater::PcUpdater", "Abbrechen");
    }));
    // No update data: the stick stays as it was.
    window.form().pbClose->click();
    QDir(folder.data()).removeRecursively();
    window.form().pbUSBStick->click();
    check(&window, QStringLiteral("stick without update"));
    // No stick at all: the user is asked for one and cancels.
    window.form().pbClose->click();
    folder.volumes->setFolders({});
    window.form().pbUSBStick->click();
    check(&window, QStringLiteral("stick cancelled"));
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, UpdaterTextFit,
                         ::testing::Values(Language{"Deutsch", nullptr},
                                           Language{"English", UPDATER_QM_ENGLISH},
                                           Language{"Francais", UPDATER_QM_FRENCH}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
