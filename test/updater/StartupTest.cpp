// The start of the tool: its options, the language (command line or
// dialog) and its translation file, and the exit codes of the ways a run
// can end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "pcupdater/window/LanguageChanger.h"
#include "pcupdater/window/PcUpdater.h"
#include "ScriptedDevice.h"
#include "pcupdater/window/Startup.h"
#include "pcupdater/window/UpdaterServices.h"
#include "TempFolder.h"
#include "WindowRig.h"
#include "ui_LanguageChanger.h"
#include "ui_PcUpdater.h"

using namespace updatertest;
using pcupdater::PcUpdater;

namespace {

struct OptionCase {
    const char* name;
    QStringList arguments;  // after the program
    bool languageGiven;
    const char* language;
    bool cable;
    bool stick;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, OnlyTheFirstTwoArgumentsCountByTheirBeginning) {
    const OptionCase& c = GetParam();
    const pcupdater::StartOptions o = pcupdater::parseStartOptions(QStringList{"Mirelta_PCUpdater"} + c.arguments);
    EXPECT_EQ(o.languageGiven, c.languageGiven);
    EXPECT_EQ(o.language, QString::fromUtf8(c.language));
    EXPECT_EQ(o.autostartCable, c.cable);
    EXPECT_EQ(o.autostartStick, c.stick);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    ::testing::Values(OptionCase{"None", {}, false, "", false, false},
                      OptionCase{"LanguageFirst", {"lang_English", "autostarCable"}, true, "English", true, false},
                      OptionCase{"LanguageSecond", {"autostarCable", "lang_English"}, true, "English", true, false},
                      OptionCase{"FirstLanguageWins", {"lang_A", "lang_B"}, true, "A", false, false},
                      OptionCase{"EveryLangPrefixRemoved", {"lang_lang_Fr"}, true, "Fr", false, false},
                      OptionCase{"ThirdArgumentIgnored", {"x", "y", "lang_English"}, false, "", false, false},
                      OptionCase{"LongerCableWord", {"autostarCableNow"}, false, "", true, false},
                      OptionCase{"CapitalsAreNoOption", {"AUTOSTARCABLE"}, false, "", false, false},
                      OptionCase{"Stick", {"autostarStick"}, false, "", false, true},
                      OptionCase{"CableWinsOverStick", {"autostarStick", "autostarCable"}, false, "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What one run of the entry routine showed: the window's title and version
// line, then the main button pressed on the start screen.
struct Seen {
    bool window = false;
    QString title;
    QString version;
};

int runAndClose(const WindowFolder& folder, const QStringList& arguments, Seen& seen) {
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PcUpdater*>(w);
            if (window == nullptr || !window->isVisible()) continue;
            seen.window = true;
            seen.title = window->windowTitle();
            seen.version = window->form().lbUpdateVersion->text();
            look.stop();
            window->form().pbClose->click();
        }
    });
    look.start();
    return pcupdater::runUpdater(*qApp, QStringList{"Mirelta_PCUpdater"} + arguments, folder.services());
}

struct LanguageCase {
    const char* name;
    QStringList arguments;
    bool translations;         // the built .qm files lie in Languages/
    const char* dialogChoice;  // the language dialog: chosen entry; nullptr: cancelled
    bool dialogRun;
    int exitCode;
    const char* title;  // nullptr: no window
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class Language : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(Language, ChoosesTheTranslationOrEndsWithoutAWindow) {
    const LanguageCase& c = GetParam();
    WindowFolder folder;
    if (c.translations) folder.copyTranslations();
    folder.dialogs->onDialog = [&](QDialog& dialog) {
        auto* languages = qobject_cast<pcupdater::LanguageChanger*>(&dialog);
        if (languages == nullptr || c.dialogChoice == nullptr) return false;
        QComboBox* list = languages->form().cbLanguages;
        list->setCurrentIndex(list->findText(QString::fromUtf8(c.dialogChoice)));
        return true;
    };
    Seen seen;
    EXPECT_EQ(runAndClose(folder, c.arguments, seen), c.exitCode);
    EXPECT_EQ(!folder.dialogs->asked.isEmpty(), c.dialogRun);
    EXPECT_EQ(seen.window, c.title != nullptr);
    if (c.title) {
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Language,
    ::testing::Values(
        LanguageCase{"DialogCancelled", {}, true, nullptr, true, 0, nullptr},
        LanguageCase{"DialogOkInAnEmptyFolder", {}, false, "Deutsch", true, 0, "Mirelta Geräte Update"},
        LanguageCase{"DialogChoosesEnglish", {}, true, "English", true, 0, "Mirelta Device Update"},
        LanguageCase{"ArgumentEnglish", {"lang_English"}, true, nullptr, false, 0, "Mirelta Device Update"},
        LanguageCase{"ArgumentFrenchSecond",
                     {"x", "lang_Francais"},
                     true,
                     nullptr,
                     false,
                     0,
                     "Mise à jour de l'appareil Mirelta"},
        LanguageCase{"ArgumentDeutschNeedsNoFile", {"lang_Deutsch"}, false, nullptr, false, 0, "Mirelta Geräte Update"},
        LanguageCase{"MissingTranslationFile", {"lang_Klingon"}, true, nullptr, false, 0, nullptr},
        // A name that could reach outside the folder is no language: the
        // built-in one is used, and no file is looked for.
        LanguageCase{"PathIsNoLanguage",
                     {"lang_../Languages/mireDevUpdt_English"},
                     true,
                     nullptr,
                     false,
                     0,
                     "Mirelta Geräte Update"},
        LanguageCase{"EmptyNameIsNoLanguage", {"lang_"}, true, nullptr, false, 0, "Mirelta Geräte Update"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageDialog, ListsTheFolderWithDeutschPreselected) {
    struct Case {
        QStringList files;
        QStringList listed;
    };
    const QList<Case> cases = {
        {{}, {"Deutsch"}},
        {{"mireDevUpdt_Francais.qm", "mireDevUpdt_English.qm", "mireDevUpdt_bad name.qm", "other.qm",
          "mireDevUpdt_x.qm.bak"},
         {"Deutsch", "English", "Francais"}},
    };
    for (const Case& c : cases) {
        WindowFolder folder;
        for (const QString& file : c.files) folder.writeFile(QStringLiteral("Languages/") + file);
        pcupdater::LanguageChanger dialog(folder.path());
        QStringList listed;
        for (int i = 0; i < dialog.form().cbLanguages->count(); ++i) listed << dialog.form().cbLanguages->itemText(i);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(dialog.form().cbLanguages->currentText(), QStringLiteral("Deutsch"));
        EXPECT_EQ(dialog.chosenLanguage(), QStringLiteral("Deutsch"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mirelta Update"));
    }
}

// Cable mode from the command line ends the program by itself.
struct CableEndCase {
    const char* name;
    bool deviceThere;
    int exitCode;
    const char* asked;  // the box or question shown
};

void PrintTo(const CableEndCase& c, std::ostream* os) { *os << c.name; }

class CableFromCommandLine : public ::testing::TestWithParam<CableEndCase> {};

TEST_P(CableFromCommandLine, EndsTheProgram) {
    const CableEndCase& c = GetParam();
    ScriptedDevice device(plinthLike("1.0.005~311~0001~Mirelta~"));
    WindowFolder folder;
    folder.writeSettings(c.deviceThere ? device.path() : "/nonexistent/tty", "1.0.005", "311");
    // Both programs at the device's versions: nothing is due.
    folder.writeFile(QStringLiteral("updates/device/PLINTH.exe"));
    folder.writeFile(QStringLiteral("updates/device/Mirelta_Main.exe"));
    EXPECT_EQ(pcupdater::runUpdater(*qApp, {"Mirelta_PCUpdater", "autostarCable", "lang_Deutsch"}, folder.services()),
              c.exitCode);
    ASSERT_FALSE(folder.dialogs->asked.isEmpty());
    EXPECT_EQ(folder.dialogs->asked.last().text, QString::fromUtf8(c.asked));
    EXPECT_EQ(folder.dialogs->asked.last().title, QStringLiteral("Mirelta"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CableFromCommandLine,
    ::testing::Values(CableEndCase{"NothingDue", true, 1,
                                   "Update beendet.\nDas Gerät ist bereits auf dem aktuellen Stand."},
                      CableEndCase{"NoDeviceAndNoRetry", false, 0, "Sehtestgerät nicht gefunden, erneut versuchen?\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The device's database goes where this user may write: the program folder
// of a build or the demo, else the user's own data folder, as an installed
// tool's folder belongs to root.
TEST(ReceivedFolder, IsTheProgramFolderOnlyWhereItCanBeWritten) {
    const testsupport::TempDir own("received");
    const QString writable = QString::fromStdString(own.path());
    EXPECT_EQ(pcupdater::receivedFolderFor(writable), writable);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_FALSE(userData.isEmpty());
    EXPECT_EQ(pcupdater::receivedFolderFor(writable + QStringLiteral("/not-there")), userData);
}
