// The update step sequence: which parts are due, and one step per call of
// updateDeviceMireSW(), driven by the link's end of a part and by the end
// of a progress wait.
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "pcupdater/window/PcUpdater.h"
#include "ui_PcUpdater.h"

namespace pcupdater {

namespace {

constexpr int kTickMs = 500;
constexpr int kBeforeExamProgramMs = 1000;
constexpr int kCheckPauseMs = 3000;
constexpr int kRestartPauseMs = 18000;
constexpr int kClosingPauseMs = 15000;

bool holdsFiles(const QString& folder, const QStringList& filters) {
    const QDir dir(folder);
    return dir.exists() && !dir.entryList(filters, QDir::Files).isEmpty();
}

}  // namespace

bool PcUpdater::hasImages() const {
    return holdsFiles(services_.programFolder + dataFolder + QStringLiteral("/Images"),
                      {QStringLiteral("*.png"), QStringLiteral("*.png-info")});
}

bool PcUpdater::hasTemplates() const {
    return holdsFiles(services_.programFolder + dataFolder + QStringLiteral("/Templates"), {QStringLiteral("*.vax")});
}

int PcUpdater::findDueParts() {
    selectedParts_.fill(false);
    const QStringList info = link_->getDeviceInfoList();
    const QString data = services_.programFolder + dataFolder;
    auto present = [&](Part part) { return QFileInfo::exists(data + programFile(part)); };
    selectedParts_[TestImages] = hasImages();
    selectedParts_[ExamTemplates] = hasTemplates();
    selectedParts_[ExamProgram] = present(ExamProgram);
    selectedParts_[ControllerProgram] = present(ControllerProgram) && info.value(1) != versionDevice;
    selectedParts_[MainProgram] = present(MainProgram) && info.value(0) != versionUpdate;
    return countParts(selectedParts_);
}

void PcUpdater::startUpdate(int count, const PartFlags& flags) {
    waitDue = true;
    setInfoToTop(QString(), 0, true, QString());
    failedParts_ = 0;
    link_->clearFailedParts();
    if (count != 0) {
        partCount_ = count;
        partNo = 1;
        selectedParts_ = flags;
        for (int i = 0; i < kPartCount; ++i) doneParts[i] = !flags[i];
        updating_ = true;
        updateDeviceMireSW();
        return;
    }
    services_.dialogs->information(
        this, tr("Mirelta"),
        manualMode ? tr("Update beendet.") + QLatin1Char('\n') + tr("Es wurde kein Updatebereich ausgewählt.")
                   : tr("Update beendet.") + QLatin1Char('\n') + tr("Das Gerät ist bereits auf dem aktuellen Stand."));
    setButton(tr("OK"));
    resultCode_ = 1;
    slotCloseButton();
}

void PcUpdater::updateDeviceMireSW() {
    // A part that ends after the update was left is no step.
    if (!updating_) return;
    awaitingPart_ = false;
    link_->drainInput();
    ui->pbStatus->show();
    setButton(tr("Abbrechen"));

    const bool pending = std::find(doneParts.begin(), doneParts.end(), false) != doneParts.end();
    // The link has given up the connection: nothing more would arrive. Its
    // thread may still be on its way out when the part's end comes, so its
    // word counts, not whether it still runs.
    if (pending && (link_->hasGivenUp() || !link_->isRunning())) {
        abandonUpdate();
        return;
    }
    if (!doneParts[TestImages]) {
        sendPart(TestImages, &ZentraCom::sendImages);
    } else if (!doneParts[ExamTemplates]) {
        sendPart(ExamTemplates, &ZentraCom::sendTemplates);
    } else if (!doneParts[ExamProgram]) {
        services_.clock->sleep(kBeforeExamProgramMs);
        sendPart(ExamProgram, &ZentraCom::sendExamProgram);
    } else if (!doneParts[MainProgram]) {
        if (selectedParts_[ExamProgram] && waitDue) {
            startPause(tr("Software wird überprüft, bitte warten..."), kCheckPauseMs);
            return;
        }
        waitDue = true;
        sendPart(MainProgram, &ZentraCom::sendMainProgram);
    } else if (!doneParts[ControllerProgram]) {
        if (selectedParts_[MainProgram] && waitDue) {
            startPause(tr("Software wird neugestartet, bitte warten..."), kRestartPauseMs);
            return;
        }
        waitDue = true;
        sendPart(ControllerProgram, &ZentraCom::sendControllerProgram);
    } else {
        finishUpdate();
    }
}

void PcUpdater::sendPart(Part part, void (ZentraCom::*sender)()) {
    setMiddleInfo(tr("Software Teil %1 von %2 wird aktualisiert, bitte warten...").arg(partNo).arg(partCount_));
    ++partNo;
    doneParts[part] = true;
    awaitingPart_ = true;
    // A part with nothing to send ends at once, and the next step runs
    // inside this call.
    (link_->*sender)();
}

void PcUpdater::startPause(const QString& text, int ms) {
    setMiddleInfo(text);
    repaint();
    waitDue = false;
    waitForTime(ms);
}

void PcUpdater::finishUpdate() {
    link_->closeConnection();
    if (failedParts_ > 0) {
        updating_ = false;
        setMiddleInfo(tr("Update fehlgeschlagen! Nicht alle Teile wurden übertragen."));
        setButton(tr("Ok"));
        ui->pbClose->show();
        ui->qfDeviceInfo->hide();
        ui->pbStatus->hide();
        repaint();
        return;
    }
    if ((selectedParts_[MainProgram] || selectedParts_[ControllerProgram]) && waitDue) {
        setMiddleInfo(tr("Updateprozess wird abgeschlossen, bitte warten..."));
        repaint();
        waitDue = false;
        waitForTime(kClosingPauseMs);
        return;
    }
    updating_ = false;
    setMiddleInfo(tr("Update erfolgreich abgeschlossen."));
    setButton(tr("Ok"));
    ui->pbClose->show();
    ui->qfDeviceInfo->hide();
    ui->pbStatus->hide();
    repaint();
    resultCode_ = 1;
}

void PcUpdater::onPartFailed() {
    if (updating_) ++failedParts_;
}

void PcUpdater::onLinkStopped() {
    // The end of a loop that has since been started again (the retry
    // stops the old one) is no news.
    if (connecting_ && !link_->isRunning()) {
        connectionFailed(QStringLiteral("the link gave up the connection"));
        return;
    }
    if (updating_ && awaitingPart_) abandonUpdate();
}

void PcUpdater::abandonUpdate() {
    awaitingPart_ = false;
    ++failedParts_;
    doneParts.fill(true);
    finishUpdate();
}

void PcUpdater::waitForTime(int ms) {
    // A wait shorter than a tick still takes one.
    waitTicks_ = std::max(1, ms / kTickMs);
    waitTick_ = 0;
    setStatusbarValue(0);
    repaint();
    waitTimer.startTick(kTickMs);
}

void PcUpdater::waitUpdateTime() {
    ++waitTick_;
    setStatusbarValue(waitTick_ * 100 / waitTicks_);
    repaint();
    if (waitTick_ < waitTicks_) {
        waitTimer.startTick(kTickMs);
        return;
    }
    setStatusbarValue(0);
    waitTimer.stopTick();
    updateDeviceMireSW();
}

}  // namespace pcupdater
