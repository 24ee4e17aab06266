#pragma once
// The PC tool's link to the device's controller over USB. Its thread sends
// the queued link packets one at a time, reads each answer through its
// reader and acts on it: the next packet, a repeat, a reset, a connection
// check that reopens the device, or, for DATA_TRANSFER packets from the
// device, the data-transfer handler. The senders (GUI thread) only queue.
//
// It never touches a widget: status texts and progress reach the window
// through queued signals, and the link keeps its own copy of the status
// text it has to restore. This is not the exam program's ZentraCom: it
// lives in its own namespace and target.
#include "devicelink/packet/ComPacket.h"
#include "loopwake/LoopWake.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "pcupdater/subpacket/ComSubPacket.h"
#include "pcupdater/platform/DeviceFinder.h"
#include "pcupdater/link/LinkOptions.h"
#include "pcupdater/link/TransferRecord.h"
#include "pcupdater/link/ZentraComUsbRead.h"

namespace pcupdater {

class ZentraCom : public QThread {
    Q_OBJECT

public:
    enum class State { offline, start, connecting, idle, send, send_repeat, receive, receive_repeat, failure };
    Q_ENUM(State)

    // Link packet number of a file's announce.
    static constexpr quint16 kAnnounceNumber = 100;
    // File bytes per packet, and database bytes per packet from the device.
    static constexpr int kFilePiece = 1380;
    static constexpr int kDatabasePiece = 1900;
    // Size text and file name of an announce together.
    static constexpr int kMaxAnnounce = 260;
    // Stalls of a file's first packets (no answer before any of the file
    // was acknowledged), each sent again or, for older touch software,
    // given up, before the connection check takes over.
    static constexpr int kMaxStalls = 3;
    // Repeats of one packet the device refused as unreadable
    // (RE_SYNTAX_ERROR), counted across RE_RECEIVED answers in between;
    // then the packet is given up.
    static constexpr int kMaxSyntaxRepeats = 2;

    // parent: the window; enabled: senders may queue (the window passes
    // false); finder: where the device's tty is.
    ZentraCom(QObject* parent, bool enabled, std::shared_ptr<const platform::DeviceFinder> finder,
              const LinkOptions& options = LinkOptions(), LinkLog log = debugOutputLog());
    ~ZentraCom() override;

    // The program's folder (the window's applicationDirPath) and the update
    // data folder below it ("/updates/device").
    void setProgramFolder(const QString& folder);
    QString programFolder() const;
    void setDataFolder(const QString& folder);
    QString dataFolder() const;
    // Where what the device sends is kept (its database); empty, the
    // program's folder.
    void setReceivedFolder(const QString& folder);
    // What the window shows as its status text: the link restores it after
    // the connection check's countdown.
    void noteStatusText(const QString& text);

    bool setExitCmd();
    void resetConnection();
    void restartUsbReader();
    void closeConnection();
    bool openUsbDevice();
    // Drains the reader's pending input: in the link thread when it runs
    // (at its next step), so that the caller never reads while it does;
    // at once otherwise.
    void drainInput();

    // Data transfers.
    void getDeviceVersion();
    void sendDataAbort();
    bool sendFile(const QString& path, int subcommand);
    void sendImages();
    void sendTemplates();
    void sendExamProgram();
    void sendMainProgram();
    void sendControllerProgram();
    QStringList listTemplates() const;
    QStringList missingImages(const QStringList& deviceList) const;
    QStringList missingTemplates(const QStringList& deviceList) const;
    QStringList getDeviceInfoList() const;
    bool devInfoWasRequested() const;
    void handleDataTransfer(const ComPacket& packet);

    // The link has given up the connection: the connection check after a
    // read that brought nothing either failed to find the device or was the
    // last word; the loop ends. Set before the part under way ends, so that
    // whoever takes that end knows no further part can arrive. Cleared by
    // the next restart and reset.
    bool hasGivenUp() const { return gaveUp_.load(); }

    // Parts of the update that ended as failed since the last clear.
    int failedParts() const { return failedParts_.load(); }
    void clearFailedParts() { failedParts_ = 0; }

    // Observation.
    State state() const { return connection_state.load(); }
    bool isLinkEnabled() const { return linkEnabled.load(); }
    bool isLoopRunning() const { return running.load(); }
    int queuedPackets() const;
    QList<TransferRecord> transferRecords() const;
    bool isTransferActive() const;
    bool isFilePending() const;
    QString devicePath() const;
    ZentraComUsbRead* usbReader() const { return reader.get(); }

signals:
    void commandFinished();
    void communicationFailure();
    void stateChanged(ZentraCom::State state);
    void setInfoToView(QString text);
    void setInfoForReconnect(QString text);
    void setNextUpdatePart();
    void devInfoRecv(QString text);
    void deviceFound();
    void setReconnect();
    void setInfoToMain(QString text, int value, bool visible, QString button);
    void setStatusValue(int percent);
    void setDeviceNotFound();
    // The window's status text (lbMiddleInfo) and progress bar (pbStatus),
    // set by the link.
    void middleInfoChanged(QString text);
    void progressChanged(int percent);
    // An update part ended as failed; setNextUpdatePart() follows.
    void updatePartFailed();

public slots:
    void slotReconnect();
    void connectionEstablished();
    void acceptRecvConnection();
    bool error();
    void readRecvData();
    void update();
    void slotAbortTransfer();
    void waitForAbort();

protected:
    void run() override;

private:
    enum class ListKind { None, Database, Images, Templates };

    void log(const QString& line) const;
    void setState(State s);
    bool exitRequested() const;
    void pause(int ms);
    void wakeLoop();
    // wait() for the thread, and take over what its body left.
    void joinLoop();

    void queue(std::unique_ptr<ComPacket> packet);
    void queueSubPacket(const ComSubPacket& sub, quint16 number);
    void clearQueue();
    void dropCurrent() { current.reset(); }
    void closePipes();
    void resetCounters();

    // Ends a file transfer: the pending flag, the records and the counters
    // go together (queueMutex held). A transfer that was pending and failed
    // ends its part, reported once the step is over (flushPartEnd).
    void endFileTransfer(bool failed);
    void flushPartEnd();
    void finishPart(bool failed);
    void noteFailedFile() { partFailed_ = true; }

    void stepIdle();
    void stepSend(bool repeat);
    void stepReceive();
    void handleAnswer(const ComPacket& answer);
    // RE_SUCCESS: the current packet was carried out. It acknowledges a
    // file's packet, brings the device information that establishes the
    // connection, or ends a single command.
    void onCommandCarriedOut(const ComPacket& answer);
    // RE_RECEIVED: the device is carrying the packet out; a success packed
    // inside it ends the packet at once, else the link waits for the result.
    void onCommandUnderWay(const ComPacket& answer);
    void handleNoAnswer();
    // The connection is given up: the part under way ends as failed, then
    // the failure text, and the loop is asked to end.
    void giveUpConnection();
    void reportFail();
    // The device keeps refusing the current packet: it goes, and the file
    // it belongs to fails its part.
    void giveUpCurrentPacket();
    // Returns true when the last record was acknowledged.
    bool acknowledgeFilePacket();
    void finishTransfer();
    bool firstFileStalled() const;
    bool sendProgram(const char* file, int subcommand);

    void onDeviceInfo(const ComSubPacket& sub);
    void onDatabase(const ComSubPacket& sub);
    void onList(const ComSubPacket& sub, ListKind kind);
    void onUnknownData(const ComSubPacket& sub);
    bool takeAnnounce(const ComSubPacket& sub, ListKind kind);
    void storeData(const ComSubPacket& sub);
    void reopenDevice();

    QString dataPath(const QString& tail) const;
    QString programPath(const QString& tail) const;
    QString receivedPath(const QString& tail) const;
    QStringList localFiles(const QString& folder, const QStringList& filters) const;

    const LinkOptions options_;
    LinkLog log_;
    std::shared_ptr<const platform::DeviceFinder> finder_;

    mutable std::mutex folderMutex_;
    QString programFolder_;
    QString dataFolder_;
    QString receivedFolder_;
    QString statusText_;
    std::string devicePath_;

    std::atomic<State> connection_state{State::offline};
    mutable std::mutex exitMutex;
    bool exitFlag = false;
    std::atomic<bool> running{false};
    // The last thing the loop's body does (release), read after every
    // wait() for the thread (acquire): what the body wrote is then seen by
    // whoever waited, as Qt's own hand-off at the thread's end is hidden
    // from the thread sanitizer.
    std::atomic<bool> bodyFinished_{false};
    // Qt still ends the thread after run() has returned, in this object's
    // own QThread part: joinLoop() also waits for the thread's real exit.
    ThreadExit threadExit_;
    std::atomic<bool> inError{false};
    int interval = 0;
    int watchdog = 0;
    int errorCount = 0;
    int syntaxRepeats_ = 0;                 // of the current packet (link thread)
    std::atomic<int> stalls_{0};            // reset with the connection and every acknowledgement
    std::atomic<bool> checkFailed_{false};  // the last connection check found no device
    std::atomic<bool> gaveUp_{false};
    std::atomic<bool> linkEnabled;
    std::atomic<bool> reopening{false};
    std::atomic<bool> timeoutHandled{false};
    std::atomic<bool> drainRequested_{false};

    // Lock order: queueMutex before loopWake_'s (senders wake the loop while
    // they hold the queue), loopWake_'s before exitMutex (the pause looks at
    // the exit request); folderMutex_ is taken alone; the reader's own
    // locks are never held while one of these is taken. The
    // locks are the standard library's, which the thread sanitizer sees
    // (Qt's lock and wait inside its own library are hidden from it); the
    // queue's is recursive, as the senders queue whole files through the
    // same calls the link thread uses.
    mutable std::recursive_mutex queueMutex;
    std::deque<std::unique_ptr<ComPacket>> sendQueue;
    std::unique_ptr<ComPacket> current;
    std::unique_ptr<ZentraComUsbRead> reader;
    std::shared_ptr<platform::UsbPort> outputPipe;
    SubPacketCounter subPackets_;

    // The pause between two steps, and its wake.
    LoopWake loopWake_;

    // Data-transfer state (queueMutex).
    bool transferActive = false;
    bool filePending = false;
    QList<TransferRecord> transfers;
    int ackedPackets = 0;
    int allPackets = 0;
    bool waitingForDevInfo = false;
    bool devInfoRequested = false;
    int devInfoRetries = 0;
    QStringList deviceInfo;
    bool partFailed_ = false;
    bool partEndOwed_ = false;
    std::atomic<int> failedParts_{0};

    // Data announced by the device (link thread).
    QByteArray rxBuffer;
    qint64 rxSize = 0;
    int rxRemaining = 0;
    qint64 rxTotal = 0;
    ListKind rxKind = ListKind::None;
};

}  // namespace pcupdater
