#pragma once
// Everything the PC tool's link reports through its signals, recorded as it
// is emitted (in the link thread: direct connections) for a test to look at.
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

#include "pcupdater/link/ZentraCom.h"

namespace updatertest {

struct InfoToMain {
    QString text;
    int value = 0;
    bool visible = false;
    QString button;
};

class LinkRecorder {
public:
    explicit LinkRecorder(pcupdater::ZentraCom& link);

    QStringList devInfoTexts() const;
    QStringList reconnectTexts() const;
    QStringList middleTexts() const;
    QList<InfoToMain> infoToMain() const;
    QStringList infoToMainTexts() const;
    QList<int> statusValues() const;
    QList<int> progressValues() const;
    QList<pcupdater::ZentraCom::State> states() const;
    int nextParts() const;
    int failedParts() const;
    int devicesFound() const;
    int commandsFinished() const;

private:
    mutable QMutex mutex_;
    QStringList devInfo_, reconnect_, middle_;
    QList<InfoToMain> infoToMain_;
    QList<int> status_, progress_;
    QList<pcupdater::ZentraCom::State> states_;
    int nextParts_ = 0, failedParts_ = 0, devicesFound_ = 0, commandsFinished_ = 0;
};

// Polls until done() holds or the time is up.
bool eventually(const std::function<bool()>& done, int timeoutMs = 10000);

}  // namespace updatertest
