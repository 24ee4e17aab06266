// The update window in cable mode against a scripted device: its screens
// and texts, the step sequence with its pauses, the result code, the
// device-not-found question, the manual selection and the window's
// settings.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTranslator>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "linkwire/CommandWords.h"
#include "pcupdater/window/PcUpdater.h"
#include "ScriptedDevice.h"
#include "linkwire/SubCommandWords.h"
#include "pcupdater/window/UpdateManualGui.h"
#include "WindowRig.h"
#include "ui_PcUpdater.h"
#include "ui_UpdateManualGui.h"

using namespace updatertest;
using pcupdater::PcUpdater;
namespace command = linkwire::command;
namespace sub = linkwire::subcommand;

namespace {

const char* const kDeviceInfo = "1.0.005~311~0001~Mirelta~";

// The window on a scripted device in a private program folder.
struct CableRig {
    explicit CableRig(Script script = plinthLike(kDeviceInfo), const char* update = "1.0.005",
                      const char* deviceVersion = "311")
        : device(std::move(script)) {
        folder.writeSettings(device.path(), update, deviceVersion);
    }
    void open() {
        pcupdater::UpdaterServices services = folder.services();
        // Called on the link thread, at the very line, before the link acts
        // on what it logs: a fault put in here lands at a known step.
        if (onLinkLog)
            services.linkLog = [base = services.linkLog, hook = onLinkLog](const QString& line) {
                base(line);
                hook(line);
            };
        window = std::make_unique<PcUpdater>(services);
        window->show();
    }
    Ui::Mirelta_PCUpdaterClass& ui() { return window->form(); }
    bool shown(QWidget* w) { return w->isVisibleTo(window.get()); }
    bool finished() {
        return status.texts().contains(QStringLiteral("Update erfolgreich abgeschlossen.")) ||
               status.texts().contains(QStringLiteral("Update fehlgeschlagen! Nicht alle Teile wurden übertragen."));
    }
    // The status texts of the sequence: parts, pauses and the end.
    QStringList sequence() {
        QStringList result;
        for (const QString& t : status.texts())
            if (t.startsWith(QStringLiteral("Software")) || t.startsWith(QStringLiteral("Update"))) result << t;
        return result;
    }
    // The file words the device received, in order (one per announce).
    std::vector<std::string> announced() {
        std::vector<std::string> words;
        for (const Received& r : device.received())
            if (r.hasSub && r.number == pcupdater::ZentraCom::kAnnounceNumber) words.push_back(r.sub);
        return words;
    }

    ScriptedDevice device;
    WindowFolder folder;
    StatusLog status;
    // Set before open(); the link thread only reads it.
    std::function<void(const QString&)> onLinkLog;
    std::unique_ptr<PcUpdater> window;
};

QString part(int n, int of) {
    return QStringLiteral("Software Teil %1 von %2 wird aktualisiert, bitte warten...").arg(n).arg(of);
}

TEST(CableUpdate, ImagesAndTemplatesAreParts1And2ThenSuccess) {
    CableRig rig;
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(2000, 'a'));
    rig.folder.writeFile(QStringLiteral("updates/device/Templates/t.vax"), "<Sequenz/>");
    rig.open();
    rig.ui().pbUSBStick_2->click();
    EXPECT_TRUE(rig.status.contains(QStringLiteral("Verbindung zum Gerät wird aufgebaut...")));
    EXPECT_FALSE(rig.shown(rig.ui().qfUSBCable));
    EXPECT_FALSE(rig.shown(rig.ui().qfUSBStick));
    EXPECT_TRUE(rig.shown(rig.ui().qfUpdateProz));
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Abbrechen"));

    // Connected: the device's versions and the start frame, which waits.
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    EXPECT_TRUE(rig.shown(rig.ui().qfDeviceInfo));
    EXPECT_EQ(rig.ui().lbSerNr->text(), QStringLiteral("Geräte:  0001"));
    EXPECT_EQ(rig.ui().lbDeviceSW->text(), QStringLiteral("Gerät-SW: 311"));
    EXPECT_EQ(rig.ui().lbTouchSW->text(), QStringLiteral("Touch-SW: 1.0.005"));
    EXPECT_EQ(rig.ui().pbStatus->value(), 100);
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Start"));
    EXPECT_FALSE(rig.ui().pbManualSett->isEnabled());

    rig.ui().pbClose->click();
    ASSERT_TRUE(waitFor([&] { return rig.finished(); }));
    EXPECT_EQ(rig.sequence(), (QStringList{part(1, 2), part(2, 2), "Update erfolgreich abgeschlossen."}));
    // Every status line logged says something: the label emptied as the
    // update starts is no status.
    EXPECT_FALSE(rig.status.contains(QString())) << rig.status.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rig.announced(), (std::vector<std::string>{"SET_IMG", "SET_EXAMTEMPL"}));
    EXPECT_EQ(rig.window->resultCode(), 1);
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Ok"));
    EXPECT_FALSE(rig.shown(rig.ui().qfDeviceInfo));
    EXPECT_FALSE(rig.shown(rig.ui().pbStatus));
    // No closing pause: no program was part of it.
    EXPECT_FALSE(rig.folder.clock->events().contains(QStringLiteral("tick 500")));

    // Back to the start screen; a second update in the same run counts only
    // what is due now.
    rig.ui().pbClose->click();
    EXPECT_TRUE(rig.shown(rig.ui().qfUSBStick));
    EXPECT_TRUE(rig.shown(rig.ui().qfUSBCable));
    EXPECT_FALSE(rig.shown(rig.ui().qfUpdateProz));
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Schließen"));
    QDir(rig.folder.data(QStringLiteral("Templates"))).removeRecursively();
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    rig.ui().pbClose->click();
    ASSERT_TRUE(waitFor([&] { return rig.sequence().count() == 5; }));
    EXPECT_EQ(rig.sequence().mid(3), (QStringList{part(1, 1), "Update erfolgreich abgeschlossen."}));
    EXPECT_TRUE(rig.window->isVisible());
}

// Every part due: the sleep before the exam program, the check pause before
// the main program, the restart pause before the controller program and
// the closing pause, in this order, on the clock the test drives.
TEST(CableUpdate, AllFivePartsWithTheirPausesInOrder) {
    CableRig rig(plinthLike(kDeviceInfo), "1.0.099", "999");
    rig.folder.writeAllParts();
    rig.open();
    auto& clock = *rig.folder.clock;
    clock.onStartTick = [&] {
        if (rig.window->waitTick() == 0) clock.note(QStringLiteral("wait %1").arg(rig.window->waitTicks() * 500));
    };
    rig.window->autostartCable();
    ASSERT_TRUE(waitFor([&] { return rig.finished(); }, 60000));
    EXPECT_EQ(rig.sequence(),
              (QStringList{part(1, 5), part(2, 5), part(3, 5), "Software wird überprüft, bitte warten...", part(4, 5),
                           "Software wird neugestartet, bitte warten...", part(5, 5),
                           "Updateprozess wird abgeschlossen, bitte warten...", "Update erfolgreich abgeschlossen."}));
    QStringList timeline = clock.events();
    timeline.removeAll(QStringLiteral("tick 500"));
    EXPECT_EQ(timeline, (QStringList{"sleep 500", "sleep 500", "sleep 1000", "wait 3000", "wait 18000", "wait 15000"}));
    EXPECT_EQ(rig.announced(), (std::vector<std::string>{"SET_IMG", "SET_IMG", "SET_EXAMTEMPL", "SET_MIREEXAM",
                                                         "SET_MIREMAIN", "SET_DEVLCTRL"}));
    EXPECT_EQ(rig.window->resultCode(), 1);
}

struct DueCase {
    const char* name;
    const char* update;
    const char* device;
    QStringList files;  // below updates/device
    QStringList sequence;
    QStringList timeline;
};

void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class DueParts : public ::testing::TestWithParam<DueCase> {};

// Which parts are due, and which pauses they bring.
TEST_P(DueParts, DecideTheTextsAndPauses) {
    const DueCase& c = GetParam();
    CableRig rig(plinthLike(kDeviceInfo), c.update, c.device);
    for (const QString& file : c.files) rig.folder.writeFile(QStringLiteral("updates/device/") + file);
    rig.open();
    auto& clock = *rig.folder.clock;
    clock.onStartTick = [&] {
        if (rig.window->waitTick() == 0) clock.note(QStringLiteral("wait %1").arg(rig.window->waitTicks() * 500));
    };
    rig.window->autostartCable();
    ASSERT_TRUE(waitFor([&] { return rig.finished() || !rig.window->isVisible(); }, 30000));
    EXPECT_EQ(rig.sequence(), c.sequence);
    QStringList timeline = clock.events();
    timeline.removeAll(QStringLiteral("tick 500"));
    EXPECT_EQ(timeline, c.timeline);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueParts,
    ::testing::Values(
        DueCase{"OnlyTheExamProgram",
                "1.0.005",
                "311",
                {"Mirelta_Exam.exe"},
                {part(1, 1), "Update erfolgreich abgeschlossen."},
                {"sleep 500", "sleep 500", "sleep 1000"}},
        DueCase{"OnlyTheControllerProgram",
                "1.0.005",
                "200",
                {"PLINTH.exe", "Mirelta_Main.exe"},
                {part(1, 1), "Updateprozess wird abgeschlossen, bitte warten...", "Update erfolgreich abgeschlossen."},
                {"sleep 500", "sleep 500", "wait 15000"}},
        DueCase{"MainAndControllerWithoutTheExamProgram",
                "0.1",
                "200",
                {"PLINTH.exe", "Mirelta_Main.exe"},
                {part(1, 2), "Software wird neugestartet, bitte warten...", part(2, 2),
                 "Updateprozess wird abgeschlossen, bitte warten...", "Update erfolgreich abgeschlossen."},
                {"sleep 500", "sleep 500", "wait 18000", "wait 15000"}},
        // The device already holds both programs' versions: nothing is due;
        // the box is shown and the command-line run ends.
        DueCase{"NothingDue", "1.0.005", "311", {"PLINTH.exe", "Mirelta_Main.exe"}, {}, {"sleep 500", "sleep 500"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CableUpdate, NothingDueShowsTheBoxAndGivesResultCode1) {
    CableRig rig;
    rig.folder.writeFile(QStringLiteral("updates/device/PLINTH.exe"));
    rig.open();
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    rig.ui().pbClose->click();
    ASSERT_EQ(rig.folder.dialogs->asked.size(), 1);
    EXPECT_EQ(rig.folder.dialogs->asked[0].kind, QStringLiteral("information"));
    EXPECT_EQ(rig.folder.dialogs->asked[0].title, QStringLiteral("Mirelta"));
    EXPECT_EQ(rig.folder.dialogs->asked[0].text,
              QStringLiteral("Update beendet.\nDas Gerät ist bereits auf dem aktuellen Stand."));
    EXPECT_EQ(rig.window->resultCode(), 1);
    // Back on the start screen; the window stays open.
    EXPECT_TRUE(rig.shown(rig.ui().qfUSBCable));
    EXPECT_TRUE(rig.window->isVisible());
}

// A part that does not arrive: the update ends with the failure text and
// the result code stays 0, whatever else arrived.
struct FailureCase {
    const char* name;
    std::function<void(CableRig&)> setUp;
    std::function<void(CableRig&)> during;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedPart : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedPart, EndsWithTheFailureTextAndResultCode0) {
    const FailureCase& c = GetParam();
    CableRig rig;
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(5000, 'a'));
    rig.folder.writeFile(QStringLiteral("updates/device/Templates/t.vax"), "<Sequenz/>");
    c.setUp(rig);
    rig.open();
    rig.window->autostartCable();
    c.during(rig);
    ASSERT_TRUE(waitFor([&] { return rig.finished(); }, 60000));
    EXPECT_EQ(rig.sequence().last(), QStringLiteral("Update fehlgeschlagen! Nicht alle Teile wurden übertragen."));
    EXPECT_FALSE(rig.status.contains(QStringLiteral("Update erfolgreich abgeschlossen.")));
    EXPECT_GE(rig.window->failedParts(), 1);
    EXPECT_EQ(rig.window->resultCode(), 0);
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Ok"));
    // The confirmed end of a command-line update closes the program.
    rig.ui().pbClose->click();
    EXPECT_FALSE(rig.window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedPart,
                         ::testing::Values(
                             // The device refuses the picture's second packet; the templates
                             // still arrive.
                             FailureCase{"RefusedPacket",
                                         [](CableRig& rig) {
                                             rig.device.setScript([](const Received& r, int) {
                                                 if (r.hasSub && r.sub == "SET_IMG" && r.number == 2)
                                                     return answerWith(command::RE_FAIL, r);
                                                 return plinthLike(kDeviceInfo)(r, 0);
                                             });
                                         },
                                         [](CableRig&) {}},
                             // The cable is pulled during the picture, before its second packet
                             // is answered: nothing more can arrive. The device pulls it itself,
                             // so the picture can never be answered whole first.
                             FailureCase{"PulledCable",
                                         [](CableRig& rig) {
                                             rig.device.setScript([&rig](const Received& r, int) -> Reply {
                                                 if (r.hasSub && r.sub == "SET_IMG" && r.number == 2) {
                                                     rig.device.hangUp();
                                                     return {};
                                                 }
                                                 return plinthLike(kDeviceInfo)(r, 0);
                                             });
                                         },
                                         [](CableRig&) {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A packet the device takes as a syntax error and then, sent again,
// refuses: the window names the refused command in its own language, the
// link packet's description translated with the texts around it.
struct RefusedCase {
    const char* language;
    const char* qmFile;  // nullptr: German, the source
    const char* named;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.language; }

class RefusedCommand : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommand, IsNamedInTheWindowsLanguage) {
    const RefusedCase& c = GetParam();
    QTranslator translator;
    if (c.qmFile) {
        ASSERT_TRUE(translator.load(QString::fromUtf8(c.qmFile)));
        QCoreApplication::installTranslator(&translator);
    }
    CableRig rig(refusesThePictureOnTheResend(kDeviceInfo));
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(5000, 'a'));
    rig.open();
    rig.window->autostartCable();
    const QString named = QString::fromUtf8(c.named);
    const auto shown = [&] {
        for (const QString& text : rig.status.texts())
            if (text.contains(named)) return true;
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return shown() || rig.finished(); }, 60000));
    EXPECT_TRUE(shown()) << rig.status.texts().join(QLatin1Char('\n')).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, RefusedCommand,
                         ::testing::Values(RefusedCase{"Deutsch", nullptr, "Befehl: Datentransfer"},
                                           RefusedCase{"English", UPDATER_QM_ENGLISH, "Command: Data transfer"},
                                           RefusedCase{"Francais", UPDATER_QM_FRENCH, "Commande : Transfert de données"}),
                         [](const auto& info) { return std::string(info.param.language); });
// clang-format on

// The cable is pulled the moment a part has arrived whole, before the
// line is opened again for the next: the device cannot be found, the window
// says so and offers "Ok", the update goes no further and its result code
// stays 0; from the command line the "Ok" ends the program.
TEST(CableUpdate, PulledAsAPartEndsSaysTheDeviceIsGoneAndGivesResultCode0) {
    CableRig rig;
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(5000, 'a'));
    rig.folder.writeFile(QStringLiteral("updates/device/Templates/t.vax"), "<Sequenz/>");
    rig.onLinkLog = [&rig](const QString& line) {
        if (line.contains(QStringLiteral("TRANSFER BEENDET"))) rig.device.hangUp();
    };
    rig.open();
    rig.window->autostartCable();
    const QString gone = QStringLiteral(
        "Verbindung mit dem Sehtestgerät fehlgeschlagen! Gerät wurde nicht gefunden, bitte Gerät neustarten...");
    ASSERT_TRUE(waitFor([&] { return rig.status.contains(gone); }));
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(rig.shown(rig.ui().pbClose));
    // The templates are never announced: the pictures were the last part.
    EXPECT_EQ(rig.announced(), std::vector<std::string>{"SET_IMG"});
    EXPECT_EQ(rig.sequence(), QStringList{part(1, 2)});
    EXPECT_EQ(rig.window->resultCode(), 0);
    rig.ui().pbClose->click();
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_EQ(rig.window->resultCode(), 0);
}

// The cable pulled in the middle of a part, the device's touch software
// older or newer. Pulled before any of the part's first file arrived, the
// stalled packet is sent again (newer) or given up for the next one
// (older), both at most a bounded number of times; then, as at once when
// pulled later, the connection check finds no device and the link gives up. The update ends
// as failed, no later part is announced, and the link's text of why stays.
// The link's thread is held a moment on its way out, so that the part's end
// reaches the window while the thread still runs.
const char* const kOlder = "1.0.004~311~0001~Mirelta~";
constexpr int kAnnounce = pcupdater::ZentraCom::kAnnounceNumber;

struct PullCase {
    const char* name;
    const char* deviceInfo;
    const char* pulledWord;  // pulled as this packet of the file arrives
    int pulledNumber;
    int partsShown;
};

void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class PulledCable : public ::testing::TestWithParam<PullCase> {};

TEST_P(PulledCable, EndsThePartWithinTheBoundAndStartsNoFurtherPart) {
    const PullCase& c = GetParam();
    std::atomic<bool> pulled{false};
    std::atomic<int> sentAfterPull{0};
    CableRig rig(plinthLike(c.deviceInfo), "1.0.099", "311");
    rig.device.setScript([&rig, &pulled, &c](const Received& r, int) -> Reply {
        if (r.hasSub && r.sub == c.pulledWord && r.number == c.pulledNumber) {
            pulled = true;
            rig.device.hangUp();
            return {};
        }
        return plinthLike(c.deviceInfo)(r, 0);
    });
    // Four parts: pictures, templates, the exam program and the main
    // program; the files pulled are far longer than the bound.
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(30000, 'a'));
    rig.folder.writeFile(QStringLiteral("updates/device/Templates/t.vax"), "<Sequenz/>");
    rig.folder.writeFile(QStringLiteral("updates/device/Mirelta_Exam.exe"), QByteArray(30000, 'e'));
    rig.folder.writeFile(QStringLiteral("updates/device/Mirelta_Main.exe"), QByteArray(100, 'm'));
    rig.onLinkLog = [&pulled, &sentAfterPull](const QString& line) {
        if (!pulled) return;
        if (line == QStringLiteral("Paket gesendet....")) ++sentAfterPull;
        if (line.startsWith(QStringLiteral("ZENTRACOM - CLOSED")))
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    rig.open();
    rig.window->autostartCable();
    const QString gaveUp =
        QStringLiteral("Verbindung mit dem Sehtestgerät fehlgeschlagen! Gerät neustarten und nochmal versuchen...");
    ASSERT_TRUE(waitFor([&] { return rig.finished() && rig.status.contains(gaveUp); }, 60000))
        << [&] { return rig.status.texts().join(QStringLiteral(" | ")).toStdString(); }();
    ASSERT_TRUE(waitFor([&] { return !rig.window->link().isRunning(); }));
    QTest::qWait(100);

    QStringList expected;
    for (int n = 1; n <= c.partsShown; ++n) expected << part(n, 4);
    expected << QStringLiteral("Update fehlgeschlagen! Nicht alle Teile wurden übertragen.");
    EXPECT_EQ(rig.sequence(), expected);
    EXPECT_EQ(rig.status.texts().last(), gaveUp);
    EXPECT_EQ(rig.ui().lbMiddleInfo->text(), QString(gaveUp).replace(QStringLiteral("! "), QStringLiteral("!\n")));
    // The pulled packet's own line may come after the device has taken it
    // (the link logs once its write has returned): one more than the
    // stalls, far fewer than the packets queued behind it.
    EXPECT_LE(sentAfterPull.load(), pcupdater::ZentraCom::kMaxStalls + 1);
    EXPECT_EQ(rig.announced().back(), c.pulledWord);
    EXPECT_EQ(rig.window->resultCode(), 0);
    EXPECT_EQ(rig.ui().pbClose->text(), QStringLiteral("Ok"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PulledCable,
                         ::testing::Values(PullCase{"OlderTouchSoftwareInPart1", kOlder, "SET_IMG", kAnnounce, 1},
                                           PullCase{"OlderTouchSoftwareInPart3", kOlder, "SET_MIREEXAM", kAnnounce, 3},
                                           PullCase{"NewerTouchSoftwareInPart1", kDeviceInfo, "SET_IMG", kAnnounce, 1},
                                           PullCase{"NewerTouchSoftwareInPart3", kDeviceInfo, "SET_MIREEXAM", kAnnounce,
                                                    3},
                                           PullCase{"OlderTouchSoftwareLaterInPart1", kOlder, "SET_IMG", 3, 1},
                                           PullCase{"OlderTouchSoftwareLaterInPart3", kOlder, "SET_MIREEXAM", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts from the device are data, never markup.
TEST(CableUpdate, DeviceInformationIsShownAsPlainText) {
    CableRig rig(plinthLike("<b>1.0</b>~<i>2</i>~<a href=\"x\">3</a>~M~"));
    rig.open();
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    for (QLabel* label : {rig.ui().lbSerNr, rig.ui().lbTouchSW, rig.ui().lbDeviceSW, rig.ui().lbMiddleInfo})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(rig.ui().lbTouchSW->text(), QStringLiteral("Touch-SW: <b>1.0</b>"));
    EXPECT_EQ(rig.ui().lbSerNr->text(), QStringLiteral("Geräte:  <a href=\"x\">3</a>"));
    rig.window->setDevInfos(QStringLiteral("<img src=\"x\">"));
    EXPECT_EQ(rig.ui().lbMiddleInfo->text(), QStringLiteral("<img src=\"x\">"));
}

struct NotFoundCase {
    const char* name;
    std::deque<bool> answers;
    int questions;
};

void PrintTo(const NotFoundCase& c, std::ostream* os) { *os << c.name; }

class DeviceNotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(DeviceNotFound, AsksToRetryAndNeinReturnsToTheStartScreen) {
    const NotFoundCase& c = GetParam();
    WindowFolder folder;
    folder.writeSettings("/nonexistent/tty", "1", "2");
    folder.dialogs->answers = c.answers;
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick_2->click();
    ASSERT_EQ(folder.dialogs->asked.size(), c.questions);
    for (const AskedDialog& asked : folder.dialogs->asked) {
        EXPECT_EQ(asked.kind, QStringLiteral("question"));
        EXPECT_EQ(asked.title, QStringLiteral("Mirelta"));
        EXPECT_EQ(asked.text, QStringLiteral("Sehtestgerät nicht gefunden, erneut versuchen?\n"));
    }
    EXPECT_TRUE(window.form().qfUSBCable->isVisibleTo(&window));
    EXPECT_FALSE(window.form().qfUpdateProz->isVisibleTo(&window));
    EXPECT_EQ(window.form().pbClose->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.resultCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceNotFound,
                         ::testing::Values(NotFoundCase{"Nein", {false}, 1},
                                           NotFoundCase{"JaThenNein", {true, false}, 2},
                                           NotFoundCase{"NoAnswerIsNein", {}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceNotFound, TheQuestionOffersJaAndNeinWithNeinTheDefault) {
    const auto box = pcupdater::makeYesNoBox(nullptr, QStringLiteral("Mirelta"), QStringLiteral("?"));
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Ja", "Nein"}));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Nein"));
    EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::NoRole);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
}

// The connection phase has a bound (dSettings.ini usb/connectSeconds, 30 s
// by default): a device that never gives valid information leads to the
// not-found question, "Ja" tries again, "Nein" returns to the start screen.
void writeBound(const WindowFolder& folder, const std::string& tty, const QByteArray& seconds) {
    folder.writeSettings(tty, "1", "2");
    QFile ini(folder.path() + QStringLiteral("/dSettings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("connectSeconds=" + seconds + "\n");
}

struct BoundCase {
    const char* name;
    const char* seconds;  // nullptr: no key
    int ms;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class ConnectionBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ConnectionBound, ComesFromTheSettings) {
    const BoundCase& c = GetParam();
    WindowFolder folder;
    if (c.seconds)
        writeBound(folder, "/nonexistent/tty", c.seconds);
    else
        folder.writeSettings("/nonexistent/tty", "1", "2");
    PcUpdater window(folder.services());
    EXPECT_EQ(window.connectBoundMs(), c.ms);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConnectionBound,
                         ::testing::Values(BoundCase{"Absent", nullptr, 30000},
                                           BoundCase{"Seconds", "12", 12000},
                                           BoundCase{"Fraction", "2.5", 2500},
                                           BoundCase{"NoNumber", "soon", 30000},
                                           BoundCase{"Zero", "0", 30000},
                                           BoundCase{"Negative", "-4", 30000},
                                           BoundCase{"WithAComment", "7  ; seconds", 7000}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ConnectionBound, ASilentDeviceIsAskedAboutAfterTheBoundJaTriesAgain) {
    ScriptedDevice device([](const Received&, int) { return Reply{}; });
    WindowFolder folder;
    writeBound(folder, device.path(), "0.5");
    folder.dialogs->answers = {true, false};
    StatusLog status;
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return folder.dialogs->asked.size() == 2 && !window.isConnecting(); }, 20000));
    for (const AskedDialog& asked : folder.dialogs->asked)
        EXPECT_EQ(asked.text, QStringLiteral("Sehtestgerät nicht gefunden, erneut versuchen?\n"));
    EXPECT_EQ(status.texts().count(QStringLiteral("Verbindung zum Gerät wird aufgebaut...")), 2);
    EXPECT_TRUE(window.form().qfUSBCable->isVisibleTo(&window));
    EXPECT_FALSE(window.form().qfUpdateProz->isVisibleTo(&window));
    EXPECT_EQ(window.resultCode(), 0);
    // Nothing is sent once the question has been answered.
    EXPECT_TRUE(device.staysQuiet(1000));
}

// The cable pulled while connecting: whether the link gives the
// connection up itself or goes on waiting, the question comes by the bound.
TEST(ConnectionBound, ACablePulledWhileConnectingLeadsToTheQuestion) {
    ScriptedDevice device([](const Received&, int) { return Reply{}; });
    WindowFolder folder;
    writeBound(folder, device.path(), "1");
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick_2->click();
    ASSERT_TRUE(device.waitForPackets(1));
    device.hangUp();
    ASSERT_TRUE(waitFor([&] { return folder.dialogs->asked.size() == 1; }, 15000));
    EXPECT_EQ(folder.dialogs->asked[0].text, QStringLiteral("Sehtestgerät nicht gefunden, erneut versuchen?\n"));
    EXPECT_FALSE(window.isConnecting());
    EXPECT_TRUE(window.form().qfUSBCable->isVisibleTo(&window));
}

// The device's information arrives within the bound: no question, and the
// bound does not strike later.
TEST(ConnectionBound, DeviceInformationInTimeEndsTheConnectionPhase) {
    ScriptedDevice device(plinthLike(kDeviceInfo));
    WindowFolder folder;
    writeBound(folder, device.path(), "1");
    StatusLog status;
    PcUpdater window(folder.services());
    window.show();
    window.form().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return window.form().qfDeviceInfo->isVisibleTo(&window); }));
    EXPECT_FALSE(window.isConnecting());
    QTest::qWait(1500);
    EXPECT_TRUE(folder.dialogs->asked.isEmpty());
}

// A progress wait: ms / 500 ticks, at least one, each a step of the bar,
// then the bar back at 0.
struct WaitCase {
    int ms;
    QList<int> values;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.ms << " ms"; }

class ProgressWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ProgressWait, TicksEvery500msUpTo100Percent) {
    const WaitCase& c = GetParam();
    WindowFolder folder;
    PcUpdater window(folder.services());
    QList<int> values;
    QObject::connect(window.form().pbStatus, &QProgressBar::valueChanged, [&](int v) { values << v; });
    window.waitForTime(c.ms);
    ASSERT_TRUE(waitFor([&] { return !folder.clock->isTicking() && window.waitTick() == window.waitTicks(); }));
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(folder.clock->events().count(QStringLiteral("tick 500")), c.values.size() - 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ProgressWait,
                         ::testing::Values(WaitCase{500, {100, 0}},
                                           WaitCase{100, {100, 0}},
                                           WaitCase{0, {100, 0}},
                                           WaitCase{1999, {33, 66, 100, 0}},
                                           WaitCase{3000, {16, 33, 50, 66, 83, 100, 0}}));
// clang-format on

// The main button during a pause stops it; no further part is sent.
TEST(CableUpdate, MainButtonDuringAPauseStopsTheUpdate) {
    CableRig rig(plinthLike(kDeviceInfo), "1.0.099", "999");
    rig.folder.writeAllParts();
    rig.open();
    rig.folder.clock->onStartTick = [&] {
        if (rig.window->waitTick() == 0 && rig.window->waitTicks() == 6) rig.ui().pbClose->click();
    };
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    rig.ui().pbClose->click();
    ASSERT_TRUE(
        waitFor([&] { return rig.status.contains(QStringLiteral("Software wird überprüft, bitte warten...")); }));
    EXPECT_TRUE(rig.shown(rig.ui().qfUSBCable));
    EXPECT_FALSE(rig.folder.clock->isTicking());
    EXPECT_TRUE(rig.device.staysQuiet(300));
    QTest::qWait(100);
    EXPECT_FALSE(rig.status.contains(part(4, 5)));
    EXPECT_EQ(rig.announced().back(), "SET_MIREEXAM");
    EXPECT_EQ(rig.window->resultCode(), 0);
}

// The manual selection from the start frame.
TEST(CableUpdate, ManualSelectionChoosesThePartsOfTheUpdate) {
    CableRig rig;
    rig.folder.writeAllParts();
    rig.open();
    rig.folder.dialogs->onDialog = [](QDialog& dialog) {
        auto& form = static_cast<pcupdater::UpdateManualGui&>(dialog).form();
        form.cbImages->click();
        form.cbDeviceSW->click();
        return true;
    };
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    rig.ui().rbManual->click();
    EXPECT_TRUE(rig.window->isManualMode());
    EXPECT_TRUE(rig.ui().pbManualSett->isEnabled());
    rig.ui().pbManualSett->click();
    EXPECT_EQ(rig.window->partCount(), 4);
    rig.ui().pbClose->click();
    ASSERT_TRUE(waitFor([&] { return rig.finished(); }, 60000));
    EXPECT_EQ(rig.sequence().first(), part(1, 4));
    EXPECT_EQ(rig.announced(),
              (std::vector<std::string>{"SET_IMG", "SET_IMG", "SET_MIREEXAM", "SET_MIREMAIN", "SET_DEVLCTRL"}));
}

TEST(CableUpdate, ACancelledManualSelectionEndsWithNoPartChosen) {
    CableRig rig;
    rig.folder.writeAllParts();
    rig.open();
    rig.ui().pbUSBStick_2->click();
    ASSERT_TRUE(waitFor([&] { return rig.shown(rig.ui().qfUpdtCable); }));
    rig.ui().rbManual->click();
    rig.ui().pbManualSett->click();  // rejected: no script
    EXPECT_EQ(rig.window->partCount(), 0);
    rig.ui().pbClose->click();
    ASSERT_EQ(rig.folder.dialogs->asked.size(), 2);
    EXPECT_EQ(rig.folder.dialogs->asked[1].text,
              QStringLiteral("Update beendet.\nEs wurde kein Updatebereich ausgewählt."));
    rig.ui().rbAuto->click();
    EXPECT_FALSE(rig.window->isManualMode());
    EXPECT_FALSE(rig.ui().pbManualSett->isEnabled());
}

struct ManualCase {
    const char* name;
    QStringList programs;  // present in updates/device
    bool images, templates, deviceSoftware;
    bool deviceSoftwareEnabled;
    pcupdater::PartFlags parts;
};

void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }

class ManualSelection : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ManualSelection, GivesThePartFlags) {
    const ManualCase& c = GetParam();
    WindowFolder folder;
    for (const QString& p : c.programs) folder.writeFile(QStringLiteral("updates/device/") + p);
    pcupdater::UpdateManualGui dialog(folder.path());
    auto& form = dialog.form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mirelta Geräte Update"));
    EXPECT_EQ(form.label_2->text(), QStringLiteral(" Sehtestbilder"));
    EXPECT_FALSE(form.okButton->isEnabled());
    EXPECT_EQ(form.cbDeviceSW->isEnabled(), c.deviceSoftwareEnabled);
    if (c.images) form.cbImages->click();
    if (c.templates) form.cbTemplates->click();
    if (c.deviceSoftware) form.cbDeviceSW->click();
    ASSERT_TRUE(form.okButton->isEnabled());
    form.okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.parts(), c.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualSelection,
    ::testing::Values(
        ManualCase{"NoProgramOnlyImages", {}, true, false, false, false, {true, false, false, false, false}},
        ManualCase{
            "OnlyTheExamProgram", {"Mirelta_Exam.exe"}, false, false, true, true, {false, false, true, false, false}},
        ManualCase{"Everything",
                   {"Mirelta_Exam.exe", "Mirelta_Main.exe", "PLINTH.exe"},
                   true,
                   true,
                   true,
                   true,
                   {true, true, true, true, true}},
        ManualCase{
            "TemplatesAndController", {"PLINTH.exe"}, false, true, true, true, {false, true, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManualSelection, UncheckingTheLastBoxDisablesOk) {
    WindowFolder folder;
    pcupdater::UpdateManualGui dialog(folder.path());
    auto& form = dialog.form();
    form.cbImages->click();
    form.cbTemplates->click();
    EXPECT_TRUE(form.okButton->isEnabled());
    form.cbImages->click();
    EXPECT_TRUE(form.okButton->isEnabled());
    form.cbTemplates->click();
    EXPECT_FALSE(form.okButton->isEnabled());
}

// The window's settings and the sibling program.
struct SettingsCase {
    const char* name;
    const char* ini;  // nullptr: no dSettings.ini
    const char* version;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class WindowSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(WindowSettings, GiveTheVersionLine) {
    const SettingsCase& c = GetParam();
    WindowFolder folder;
    if (c.ini) folder.writeFile(QStringLiteral("dSettings.ini"), c.ini);
    PcUpdater window(folder.services());
    EXPECT_EQ(window.form().lbUpdateVersion->text(), QString::fromUtf8(c.version));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Mirelta Geräte Update"));
    EXPECT_EQ(window.form().pbClose->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(window.size(), QSize(396, 341));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowSettings,
                         ::testing::Values(SettingsCase{"NoFile", nullptr, "Geräte Update..."},
                                           SettingsCase{"WithVersion", "[VersionInfo]\nUpdate=1.2.3\n",
                                                        "Geräte Update 1.2.3"},
                                           SettingsCase{"WithoutTheKey", "[usb]\nvendor=0525\n", "Geräte Update "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Window, TheSiblingProgramLeavesOnlyStickMode) {
    WindowFolder folder;
    folder.writeFile(QStringLiteral("Mirelta.exe"));
    folder.writeFile(QStringLiteral("updates/device/Images/a.png"));
    folder.writeFile(QStringLiteral("stick/Autorun.inf"), "[autorun]\nlabel=Corlane USB-Stick\n");
    folder.volumes->setFolders({folder.path() + QStringLiteral("/stick")});
    PcUpdater window(folder.services());
    window.show();
    EXPECT_FALSE(window.form().qfUSBCable->isVisibleTo(&window));
    EXPECT_TRUE(window.form().qfUSBStick->isVisibleTo(&window));
    window.form().pbUSBStick->click();
    EXPECT_EQ(window.form().pbClose->text(), QStringLiteral("OK"));
    window.form().pbClose->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.form().qfUSBCable->isVisibleTo(&window));
    EXPECT_TRUE(window.form().qfUSBStick->isVisibleTo(&window));
}

TEST(Window, MainButtonOnTheStartScreenClosesWithResultCode0) {
    WindowFolder folder;
    PcUpdater window(folder.services());
    window.show();
    window.form().pbClose->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.resultCode(), 0);
}

}  // namespace
