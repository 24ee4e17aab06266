/*
 * Lets a test run the update window without real waits or a user: the clock records sleeps and
 * fires ticks from the event loop, the dialogs answer from queues, and a Qt message handler picks
 * the status texts out of the log. WindowFolder fills a temporary program folder and passes clock,
 * dialogs and volumes on through services(), keeping its own pointers so that the test can script
 * and inspect them.
 */
#include "WindowRig.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>
#include <QtTest/QTest>

#include "LinkHarness.h"

namespace updatertest {

void DrivenClock::sleep(int ms) { events_ << QStringLiteral("sleep %1").arg(ms); }

void DrivenClock::startTick(int ms) {
    events_ << QStringLiteral("tick %1").arg(ms);
    ticking_ = true;
    // A queued shot is not taken back, so it carries the number of its start. Start (1), stop (2),
    // start (3): the shot of 1 finds 3 and does nothing, the shot of 3 fires.
    const int generation = ++generation_;
    // Runs before the shot is queued; a stopTick() from here suppresses this tick.
    if (onStartTick) onStartTick();
    QTimer::singleShot(0, this, [this, generation] {
        if (ticking_ && generation == generation_) fire();
    });
}

void DrivenClock::stopTick() {
    ticking_ = false;
    ++generation_;
}

void DrivenClock::fire() {
    // Cleared before the signal, so that a slot sees the clock at rest and can start the next tick
    // itself. One start gives at most one tick.
    ticking_ = false;
    emit tick();
}

void ScriptedDialogs::information(QWidget*, const QString& title, const QString& text) {
    asked << AskedDialog{QStringLiteral("information"), title, text};
}

bool ScriptedDialogs::askYesNo(QWidget*, const QString& title, const QString& text) {
    asked << AskedDialog{QStringLiteral("question"), title, text};
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedDialogs::chooseFolder(const QString& title) {
    asked << AskedDialog{QStringLiteral("folder"), title, QString()};
    if (folders.empty()) return {};
    const QString folder = folders.front();
    folders.pop_front();
    return folder;
}

bool ScriptedDialogs::run(QDialog& dialog) {
    asked << AskedDialog{QStringLiteral("dialog"), dialog.windowTitle(), QString()};
    if (!onDialog) return false;
    // The dialog's exec() is not entered: onDialog works on the widgets directly, and accept() or
    // reject() then sets the result.
    const bool accepted = onDialog(dialog);
    if (accepted)
        dialog.accept();
    else
        dialog.reject();
    return accepted;
}

namespace {

// A Qt message handler is a plain function, so its state is file-wide, and it can be called from
// any thread, hence the mutex. Only one StatusLog may live at a time, as each starts by clearing
// the texts.
QMutex statusMutex;
QStringList statusTexts;
QtMessageHandler previousHandler = nullptr;
const QString kStatusPrefix = QStringLiteral("[PcUpdater] status: ");

void collectStatus(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Tested before the type, because a status line may itself be a debug message and would be
    // dropped below.
    if (message.startsWith(kStatusPrefix)) {
        QMutexLocker lock(&statusMutex);
        statusTexts << message.mid(kStatusPrefix.size());
        return;
    }
    // The link's many lines would only drown a failure's output.
    if (type == QtDebugMsg) return;
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

StatusLog::StatusLog() {
    QMutexLocker lock(&statusMutex);
    statusTexts.clear();
    previousHandler = qInstallMessageHandler(collectStatus);
}

StatusLog::~StatusLog() { qInstallMessageHandler(previousHandler); }

QStringList StatusLog::texts() const {
    QMutexLocker lock(&statusMutex);
    return statusTexts;
}

WindowFolder::WindowFolder() { QDir().mkpath(path() + QStringLiteral("/Languages")); }

QString WindowFolder::data(const QString& relative) const {
    return path() + QStringLiteral("/updates/device") + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
}

QString WindowFolder::writeFile(const QString& relative, const QByteArray& content) const {
    const QString file = path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(content);
    return file;
}

void WindowFolder::writeSettings(const std::string& ttyPath, const char* update, const char* device) const {
    QByteArray ini = "[VersionInfo]\n";
    // A null version leaves its key out, an empty one writes the key without a value: "1.2" and
    // nullptr give Update=1.2 and no Device line.
    if (update) ini += QByteArray("Update=") + update + "\n";
    if (device) ini += QByteArray("Device=") + device + "\n";
    ini += "[usb]\ndevice=" + QByteArray::fromStdString(ttyPath) + "\n";
    writeFile(QStringLiteral("dSettings.ini"), ini);
}

void WindowFolder::writeAllParts() const {
    writeFile(QStringLiteral("updates/device/Images/a.png"), QByteArray(3000, 'a'));
    writeFile(QStringLiteral("updates/device/Images/a.png-info"), "1 2 3");
    writeFile(QStringLiteral("updates/device/Templates/t.vax"), "<Sequenz/>");
    writeFile(QStringLiteral("updates/device/Mirelta_Exam.exe"), QByteArray(2000, 'e'));
    writeFile(QStringLiteral("updates/device/Mirelta_Main.exe"), QByteArray(100, 'm'));
    writeFile(QStringLiteral("updates/device/PLINTH.exe"), QByteArray(1500, 'p'));
}

void WindowFolder::copyTranslations() const {
    // QFile::copy() makes no folders and replaces no file: Languages/ comes from the constructor,
    // and a translation already there stays.
    for (const char* file : {UPDATER_QM_ENGLISH, UPDATER_QM_FRENCH})
        QFile::copy(QString::fromUtf8(file),
                    path() + QStringLiteral("/Languages/") + QFileInfo(QString::fromUtf8(file)).fileName());
}

pcupdater::UpdaterServices WindowFolder::services() const {
    pcupdater::UpdaterServices s;
    s.programFolder = path();
    s.dialogs = dialogs;
    s.clock = clock;
    s.volumes = volumes;
    s.linkOptions = testOptions();
    return s;
}

// Events are processed while waiting; without that the clock's queued ticks would not fire.
bool waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace updatertest
