#pragma once
// Shared pieces of the link tests: recorders for the link's log lines,
// view texts and debug output, a main window stand-in and a fixture that
// runs a link against the scripted controller and the restart peer.
#include "devicelink/link/ZentraCom.h"
#include "standins/RestartPeer.h"
#include "standins/ScriptedController.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace linktest {

constexpr int kPatience = 10000;  // ms, for everything that should happen

// Waits until `done` holds, handling the GUI thread's events meanwhile.
bool eventually(const std::function<bool()>& done, int timeoutMs = kPatience);

// Thread-safe list of texts with waiting.
class TextLog {
public:
    void add(const QString& text);
    QStringList lines() const;
    int count(const QString& text) const;
    bool contains(const QString& part) const;
    // Waits (without handling events) until a line equals `text`.
    bool waitFor(const QString& text, int timeoutMs = kPatience) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QStringList lines_;
};

// Everything the link reports: log lines, view texts, commandFinished.
struct LinkReports {
    TextLog log;
    TextLog view;
    std::atomic<int> finished{0};
    void attach(ZentraCom& link);
};

// Captures the debug output of the process while it lives.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    TextLog& lines() { return *current; }

private:
    static TextLog* current;
};

class MainWindowStub : public QObject {
    Q_OBJECT
public:
    int closes = 0;
    std::function<void()> onClose;
public slots:
    void closeApp() {
        ++closes;
        if (onClose) onClose();
    }
};

// Request bytes with the packet number blanked, for comparison.
QByteArray withoutNumber(const standin::Bytes& request);
// The expected request: lead-in, word, length and payload, number 0.
QByteArray expectedRequest(const char* word, const QByteArray& payload = QByteArray());
standin::Bytes toBytes(const QByteArray& bytes);
QString commandOf(const standin::Bytes& request);

// Short timings for provoked time-outs; waits that should succeed keep
// their room.
LinkTiming quickTiming();

class LinkFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates the link against the stand-ins and starts its thread.
    // `configure` runs before the thread starts, as the main window's set-up.
    void startLink(const LinkTiming& timing = quickTiming(), bool waitOnline = true,
                   const std::function<void(ZentraCom&)>& configure = {});
    void stopLink();
    bool waitForState(ZentraCom::State state, int timeoutMs = kPatience);
    std::vector<ZentraCom::State> states() const;

    std::unique_ptr<standin::ScriptedController> controller = std::make_unique<standin::ScriptedController>();
    std::unique_ptr<standin::RestartPeer> restartPeer = std::make_unique<standin::RestartPeer>();
    MainWindowStub window;
    LinkReports reports;
    std::unique_ptr<ZentraCom> link;

private:
    mutable std::mutex statesMutex_;
    std::vector<ZentraCom::State> states_;
};

}  // namespace linktest
