#pragma once
// The update tool's one window. Stick mode copies the update data folder to
// a USB stick; cable mode finds the device through the link, shows its
// versions and sends the parts that are due, one after the other, with the
// pauses the device needs. The window owns the link and never waits for it:
// the link's signals drive the steps.
//
// Texts that come from the device are shown as plain text. An update that
// lost a part ends with a failure text and leaves the result code at 0.
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>

#include "pcupdater/window/StickMode.h"
#include "pcupdater/window/UpdateParts.h"
#include "pcupdater/window/UpdaterServices.h"
#include "pcupdater/link/ZentraCom.h"

namespace Ui {
class Mirelta_PCUpdaterClass;
}

namespace pcupdater {

class PcUpdater : public QMainWindow, private StickView {
    Q_OBJECT

public:
    static constexpr int kDefaultConnectBoundMs = 30000;

    explicit PcUpdater(UpdaterServices services, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~PcUpdater() override;

    // The command line's cable mode; the stick hook starts stick mode.
    void autostartCable();
    void autostartStick();

    // 1 after an update in which every part arrived, or when nothing was
    // due; else 0.
    int resultCode() const { return resultCode_; }

    // The step sequence.
    int findDueParts();
    bool hasImages() const;
    bool hasTemplates() const;
    void startUpdate(int count, const PartFlags& flags);

    Ui::Mirelta_PCUpdaterClass& form() { return *ui; }
    ZentraCom& link() { return *link_; }
    StickMode& stick() { return stick_; }
    const PartFlags& selectedParts() const { return selectedParts_; }
    int partCount() const { return partCount_; }
    bool isManualMode() const { return manualMode; }
    // The progress wait under way: its length in ticks and the ticks done.
    int waitTicks() const { return waitTicks_; }
    int waitTick() const { return waitTick_; }
    int failedParts() const { return failedParts_; }
    // The connection phase: from the start of the link until valid device
    // information has come; its bound (dSettings.ini usb/connectSeconds).
    bool isConnecting() const { return connecting_; }
    int connectBoundMs() const { return connectBoundMs_; }

public slots:
    void updateDeviceMireSW();
    void slotCloseButton();
    void slotUSBStick();
    void slotUSBCable();
    void updateButton();
    void showManualSettings();
    void waitForTime(int ms);
    void waitUpdateTime();
    void setInfoToTop(QString text, int value, bool visible, QString button);
    void showDevNotFound();
    void setStatusbarValue(int value);
    void ConnectionOK();
    void setDevInfos(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // StickView.
    void showStickStatus(const QString& text) override;
    void showStickProgress(int percent) override;
    void hideStickProgress() override;
    QString askForStick() override;
    void stickModeCancelled() override;

    void readSettings();
    void connectLink();
    // The status text: shown plain, told to the link, written to the log.
    void setMiddleInfo(const QString& text);
    // The text on the status label, which grows into the empty room above
    // its place when the text needs more lines than the place holds.
    void showStatusText(const QString& text);
    void setButton(const QString& text);
    void showStartScreen();
    bool hasSibling() const;

    // One sending step of the sequence.
    void sendPart(Part part, void (ZentraCom::*sender)());
    void startPause(const QString& text, int ms);
    void finishUpdate();
    void onPartFailed();
    void onLinkStopped();
    // The rest of the update cannot arrive: it ends as failed.
    void abandonUpdate();
    // The connection phase ended without valid device information (its
    // bound passed, or the link gave up): logged with the reason, the link
    // stopped, and the device-not-found question asked.
    void connectionFailed(const QString& why);
    void onConnectBoundPassed();

    std::unique_ptr<Ui::Mirelta_PCUpdaterClass> ui;
    QRect statusPlace_;  // the status label's place in the form
    UpdaterServices services_;
    Clock& waitTimer;
    ZentraCom* link_ = nullptr;  // a child of the window
    StickMode stick_;

    int resultCode_ = 0;
    QString dataFolder;
    QString versionUpdate;
    QString versionDevice;
    bool manualMode = false;
    bool autostart = false;
    bool retryDeclined = false;
    bool connecting_ = false;
    int connectBoundMs_ = kDefaultConnectBoundMs;
    QTimer connectBound_;

    int partCount_ = 0;
    int partNo = 0;
    PartFlags selectedParts_{};
    PartFlags doneParts{};
    bool waitDue = false;
    int waitTicks_ = 0;
    int waitTick_ = 0;

    // The sequence runs (from startUpdate to its finish), and a part has
    // been handed to the link whose end has not come yet.
    bool updating_ = false;
    bool awaitingPart_ = false;
    int failedParts_ = 0;
};

}  // namespace pcupdater
