#pragma once
// The update window in a test: a private program folder (dSettings.ini,
// Languages/, updates/device/), dialogs answered from a script, a clock the
// test drives, folders standing in for the mounted volumes, and every
// status text the window shows, in order.
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

#include "pcupdater/window/Clock.h"
#include "pcupdater/window/Dialogs.h"
#include "FolderVolumes.h"
#include "TempFolder.h"
#include "pcupdater/window/UpdaterServices.h"

namespace updatertest {

// A clock that never waits: sleeps are recorded, a tick follows at once
// (from the event loop), and every wait the window starts is recorded.
class DrivenClock : public pcupdater::Clock {
    Q_OBJECT

public:
    void sleep(int ms) override;
    void startTick(int ms) override;
    void stopTick() override;
    bool isTicking() const override { return ticking_; }

    // "sleep 500", "tick 500", ... in order.
    QStringList events() const { return events_; }
    // Called as a tick is started (before it fires).
    std::function<void()> onStartTick;
    void note(const QString& event) { events_ << event; }

private:
    void fire();

    QStringList events_;
    bool ticking_ = false;
    int generation_ = 0;
};

// What a dialog was asked, and how the script answered.
struct AskedDialog {
    QString kind;  // "information", "question", "folder", "dialog"
    QString title;
    QString text;
};

class ScriptedDialogs : public pcupdater::Dialogs {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    QString chooseFolder(const QString& title) override;
    bool run(QDialog& dialog) override;

    // Answers, taken in order; a question without an answer is "Nein", a
    // folder dialog without one is cancelled, a dialog without one is
    // rejected.
    std::deque<bool> answers;
    std::deque<QString> folders;
    // A dialog is shown to this first (it may tick boxes); its result is
    // whether the dialog is accepted.
    std::function<bool(QDialog&)> onDialog;

    QList<AskedDialog> asked;
};

// Collects the window's status texts from its log lines.
class StatusLog {
public:
    StatusLog();
    ~StatusLog();
    QStringList texts() const;
    bool contains(const QString& text) const { return texts().contains(text); }
};

class WindowFolder {
public:
    WindowFolder();

    QString path() const { return QString::fromStdString(folder_.path()); }
    QString data(const QString& relative = QString()) const;
    // A file below the program folder; its path.
    QString writeFile(const QString& relative, const QByteArray& content = QByteArray("x")) const;
    // dSettings.ini with the device's tty and the versions of the update
    // data (nullptr: the key is left out).
    void writeSettings(const std::string& ttyPath, const char* update, const char* device) const;
    // The built translations copied into Languages/.
    void copyTranslations() const;
    // One small file of every update part (pictures, templates, programs).
    void writeAllParts() const;

    pcupdater::UpdaterServices services() const;

    std::shared_ptr<DrivenClock> clock = std::make_shared<DrivenClock>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<updatertest::FolderVolumes> volumes = std::make_shared<updatertest::FolderVolumes>();

private:
    testsupport::TempDir folder_{"pcwindow"};
};

// Processes events until done() holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace updatertest
