// The update window: its form, settings, screens, cable-mode entry, the
// slots that take the link's signals, the main button and stick mode's view.
#include "pcupdater/window/PcUpdater.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSettings>
#include <QtDebug>

#include <algorithm>

#include "pcupdater/link/DeviceSettings.h"
#include "pcupdater/window/UpdateManualGui.h"
#include "ui_PcUpdater.h"

namespace pcupdater {

PcUpdater::PcUpdater(UpdaterServices services, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      ui(std::make_unique<Ui::Mirelta_PCUpdaterClass>()),
      services_(std::move(services)),
      waitTimer(*services_.clock),
      stick_(services_.volumes, *this),
      dataFolder(kDataFolder) {
    ui->setupUi(this);
    statusPlace_ = ui->lbMiddleInfo->geometry();
    setButton(tr("Schließen"));
    ui->label_5->setText(tr("Bitte auf Start drücken um das Update zu starten..."));
    setWindowTitle(tr("Mirelta Geräte Update"));

    connect(&waitTimer, &Clock::tick, this, &PcUpdater::waitUpdateTime);
    connect(ui->pbClose, &QPushButton::clicked, this, &PcUpdater::slotCloseButton);
    connect(ui->pbUSBStick, &QPushButton::clicked, this, &PcUpdater::slotUSBStick);
    connect(ui->pbUSBStick_2, &QPushButton::clicked, this, &PcUpdater::slotUSBCable);
    connect(ui->rbAuto, &QRadioButton::clicked, this, &PcUpdater::updateButton);
    connect(ui->rbManual, &QRadioButton::clicked, this, &PcUpdater::updateButton);
    connect(ui->pbManualSett, &QPushButton::clicked, this, &PcUpdater::showManualSettings);
    connectBound_.setSingleShot(true);
    connect(&connectBound_, &QTimer::timeout, this, &PcUpdater::onConnectBoundPassed);

    if (hasSibling()) {
        // The family's PC program does the cable update itself.
        ui->qfUSBCable->hide();
        ui->horizontalSpacer_3->changeSize(1, 1, QSizePolicy::Minimum, QSizePolicy::Minimum);
        ui->horizontalLayout_2->invalidate();
    }
    ui->qfUpdateProz->hide();
    ui->qfUpdtCable->hide();
    ui->qfDeviceInfo->hide();

    readSettings();
    connectLink();
    updateButton();
}

PcUpdater::~PcUpdater() {
    connectBound_.stop();
    waitTimer.stopTick();
    disconnect(&waitTimer, nullptr, this, nullptr);
    // The link's signals must not reach a window that is going.
    if (link_) {
        link_->disconnect(this);
        link_->setExitCmd();
        link_->wait();
    }
}

void PcUpdater::readSettings() {
    const QString ini = services_.programFolder + QStringLiteral("/dSettings.ini");
    if (QFileInfo::exists(ini)) {
        const QSettings settings(ini, QSettings::IniFormat);
        bool ok = false;
        // A comment after the value (";") is no part of it.
        const QString bound = settings.value(QStringLiteral("usb/connectSeconds")).toString();
        const double seconds = bound.section(QLatin1Char(';'), 0, 0).trimmed().toDouble(&ok);
        // A bound that is no number, or none, is the default; a day at most.
        if (ok && seconds > 0 && seconds <= 86400) connectBoundMs_ = std::max(1, static_cast<int>(seconds * 1000));
        versionUpdate = settings.value(QStringLiteral("VersionInfo/Update"), QString()).toString();
        versionDevice = settings.value(QStringLiteral("VersionInfo/Device"), QStringLiteral("221")).toString();
        ui->lbUpdateVersion->setText(tr("Geräte Update") + QLatin1Char(' ') + versionUpdate);
    } else {
        ui->lbUpdateVersion->setText(tr("Geräte Update..."));
    }
}

void PcUpdater::connectLink() {
    const QString ini = services_.programFolder + QStringLiteral("/dSettings.ini");
    std::shared_ptr<const platform::DeviceFinder> finder = platform::makeDeviceFinder(readUsbSettings(ini));
    link_ = new ZentraCom(this, false, std::move(finder), services_.linkOptions, services_.linkLog);
    link_->setProgramFolder(services_.programFolder);
    link_->setDataFolder(dataFolder);
    link_->setReceivedFolder(services_.receivedFolder);

    connect(link_, &ZentraCom::devInfoRecv, this, &PcUpdater::setDevInfos);
    connect(link_, &ZentraCom::deviceFound, this, &PcUpdater::ConnectionOK);
    connect(link_, &ZentraCom::setNextUpdatePart, this, &PcUpdater::updateDeviceMireSW);
    connect(link_, &ZentraCom::setInfoToMain, this, &PcUpdater::setInfoToTop);
    connect(link_, &ZentraCom::setDeviceNotFound, this, &PcUpdater::showDevNotFound);
    connect(link_, &ZentraCom::setStatusValue, this, &PcUpdater::setStatusbarValue);
    // The link's own view of the status text and progress (the connection
    // check's countdown, a database received).
    connect(link_, &ZentraCom::middleInfoChanged, this, [this](const QString& text) { showStatusText(text); });
    connect(link_, &ZentraCom::progressChanged, this, &PcUpdater::setStatusbarValue);
    connect(link_, &ZentraCom::updatePartFailed, this, &PcUpdater::onPartFailed);
    connect(link_, &QThread::finished, this, &PcUpdater::onLinkStopped);
}

bool PcUpdater::hasSibling() const {
    return QFileInfo::exists(services_.programFolder + QStringLiteral("/Mirelta.exe"));
}

void PcUpdater::setMiddleInfo(const QString& text) {
    showStatusText(text);
    link_->noteStatusText(text);
    // The label emptied as an update starts is no status: nothing to log.
    if (text.isEmpty()) return;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qInfo().noquote() << "[PcUpdater] status:" << line;
}

// The form gives the label three lines above the progress bar; a refused
// command's text with its advice has five, and its advice would be cut. The
// frame is empty above the label, so a longer text takes that room, its
// last line where the form's would be; a short one is back in the form's place.
void PcUpdater::showStatusText(const QString& text) {
    QLabel* label = ui->lbMiddleInfo;
    label->setText(text);
    QRect place = statusPlace_;
    const int needed = label->heightForWidth(place.width());
    if (needed > place.height()) place.setTop(std::max(0, place.bottom() + 1 - needed));
    label->setGeometry(place);
}

void PcUpdater::setButton(const QString& text) { ui->pbClose->setText(text); }

void PcUpdater::autostartCable() {
    autostart = true;
    slotUSBCable();
}

// The command line may ask for stick mode as well; it starts as if its
// button had been pressed.
void PcUpdater::autostartStick() { slotUSBStick(); }

void PcUpdater::closeEvent(QCloseEvent* event) {
    connecting_ = false;
    connectBound_.stop();
    waitTimer.stopTick();
    link_->setExitCmd();
    event->accept();
}

void PcUpdater::updateButton() {
    manualMode = ui->rbManual->isChecked();
    ui->pbManualSett->setEnabled(manualMode);
}

void PcUpdater::slotUSBCable() {
    connecting_ = false;
    connectBound_.stop();
    ui->qfUSBCable->hide();
    ui->qfUSBStick->hide();
    setMiddleInfo(tr("Verbindung zum Gerät wird aufgebaut..."));
    ui->qfUpdateProz->show();
    ui->pbStatus->show();
    ui->pbStatus->setValue(0);
    setButton(tr("Abbrechen"));
    ui->pbClose->show();
    repaint();

    link_->drainInput();
    link_->setExitCmd();
    link_->restartUsbReader();
    link_->setDataFolder(dataFolder);
    if (link_->openUsbDevice()) {
        link_->start();
        link_->resetConnection();
        link_->sendDataAbort();
        link_->getDeviceVersion();
        // A device that never gives valid information (no transfer client,
        // refusals, silence, garbage, too few items) must not leave the
        // window connecting for ever.
        connecting_ = true;
        connectBound_.start(connectBoundMs_);
    } else {
        link_->setExitCmd();
        link_->restartUsbReader();
        showDevNotFound();
    }
    // After a declined retry the window is back on its start screen.
    if (ui->qfUpdateProz->isVisibleTo(this)) ui->pbStatus->setValue(20);
}

void PcUpdater::onConnectBoundPassed() {
    const QStringList info = link_->getDeviceInfoList();
    const QString what = info.isEmpty() ? QStringLiteral("no device information")
                                        : QStringLiteral("device information of %1 items, 4 needed").arg(info.size());
    connectionFailed(QStringLiteral("%1 after %2 s").arg(what).arg(connectBoundMs_ / 1000.0));
}

void PcUpdater::connectionFailed(const QString& why) {
    if (!connecting_) return;
    connecting_ = false;
    connectBound_.stop();
    qInfo().noquote() << "[PcUpdater] device not found:" << why;
    // Stopped before the question, so that nothing is sent while it waits.
    link_->setExitCmd();
    link_->restartUsbReader();
    showDevNotFound();
}

void PcUpdater::showDevNotFound() {
    if (services_.dialogs->askYesNo(this, tr("Mirelta"),
                                    tr("Sehtestgerät nicht gefunden, erneut versuchen?") + QLatin1Char('\n'))) {
        slotUSBCable();
        return;
    }
    retryDeclined = true;
    slotCloseButton();
}

void PcUpdater::ConnectionOK() {
    // Device information that comes after the connection phase (a database
    // answered late, a phase given up) starts nothing.
    if (!connecting_) return;
    connecting_ = false;
    connectBound_.stop();
    setStatusbarValue(40);
    services_.clock->sleep(500);
    repaint();
    const QStringList info = link_->getDeviceInfoList();
    ui->lbSerNr->setText(tr("Geräte: ") + QLatin1Char(' ') + info.value(2));
    ui->lbDeviceSW->setText(tr("Gerät-SW: ") + info.value(1));
    ui->lbTouchSW->setText(tr("Touch-SW: ") + info.value(0));
    setStatusbarValue(100);
    repaint();
    services_.clock->sleep(500);
    ui->qfDeviceInfo->show();
    ui->qfUpdtCable->show();
    if (autostart) {
        // From the command line the update starts at once, automatically.
        slotCloseButton();
        return;
    }
    // Otherwise the start frame waits for the choice between the automatic
    // and the manual selection, and for the main button.
    setButton(tr("Start"));
    ui->pbClose->show();
}

void PcUpdater::setDevInfos(QString text) {
    setMiddleInfo(text);
    setButton(tr("Abbrechen"));
    ui->pbClose->show();
}

void PcUpdater::setInfoToTop(QString text, int value, bool visible, QString button) {
    setMiddleInfo(text);
    setStatusbarValue(value);
    ui->pbStatus->setVisible(visible);
    if (!button.isEmpty()) {
        setButton(button);
        ui->pbClose->show();
    }
}

void PcUpdater::setStatusbarValue(int value) { ui->pbStatus->setValue(value); }

void PcUpdater::slotCloseButton() {
    if (ui->qfUpdtCable->isVisibleTo(this)) {
        ui->qfUpdtCable->hide();
        repaint();
        if (ui->rbAuto->isChecked()) {
            manualMode = false;
            partCount_ = findDueParts();
        } else {
            manualMode = true;
        }
        startUpdate(partCount_, selectedParts_);
        return;
    }
    if (ui->qfUpdateProz->isVisibleTo(this)) {
        connecting_ = false;
        connectBound_.stop();
        waitTimer.stopTick();
        updating_ = false;
        awaitingPart_ = false;
        link_->closeConnection();
        ui->qfUpdateProz->hide();
        setButton(tr("Schließen"));
        ui->qfUSBStick->show();
        if (!hasSibling()) ui->qfUSBCable->show();
        ui->qfDeviceInfo->hide();
        ui->pbClose->show();
        // A command-line update ends the program once its end is confirmed.
        if (autostart) slotCloseButton();
        return;
    }
    link_->setExitCmd();
    close();
}

void PcUpdater::showManualSettings() {
    partCount_ = 0;
    UpdateManualGui dialog(services_.programFolder);
    dialog.move(x() + 10, y() + 30);
    dialog.resize(width(), 150);
    if (services_.dialogs->run(dialog)) {
        selectedParts_ = dialog.parts();
        partCount_ = countParts(selectedParts_);
    }
}

void PcUpdater::slotUSBStick() {
    ui->qfUpdateProz->show();
    ui->pbStatus->setValue(0);
    ui->pbStatus->show();
    setButton(tr("OK"));
    stick_.copyToStick(services_.programFolder + dataFolder);
}

void PcUpdater::showStickStatus(const QString& text) {
    setMiddleInfo(text);
    repaint();
}

void PcUpdater::showStickProgress(int percent) {
    setStatusbarValue(percent);
    ui->pbStatus->repaint();
}

void PcUpdater::hideStickProgress() { ui->pbStatus->hide(); }

QString PcUpdater::askForStick() {
    services_.dialogs->information(this, tr("Mirelta Update-Manager"),
                                   tr("Corlane USB-Stick nicht gefunden, bitte manuell den USB-Stick auswählen"));
    return services_.dialogs->chooseFolder(tr("USB-Stick auswählen"));
}

void PcUpdater::stickModeCancelled() {
    ui->qfUpdateProz->hide();
    setButton(tr("Schließen"));
}

}  // namespace pcupdater
