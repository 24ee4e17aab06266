// The link thread and its state machine.
#include "pcupdater/link/ZentraCom.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "pcupdater/platform/TtyUsbPort.h"

namespace pcupdater {

namespace {

// The touch software up to this version does not resend a stalled file packet.
const QString kStallResendAfter = QStringLiteral("1.0.004");

}  // namespace

// The reader is built from options_ and log_, not from the parameters, since log has been moved
// from by then; both members are declared before reader and so are ready. The state starts as
// offline, and the thread is not started here.
ZentraCom::ZentraCom(QObject* parent, bool enabled, std::shared_ptr<const platform::DeviceFinder> finder,
                     const LinkOptions& options, LinkLog log)
    : QThread(parent),
      options_(options),
      log_(std::move(log)),
      finder_(std::move(finder)),
      linkEnabled(enabled),
      reader(std::make_unique<ZentraComUsbRead>(options_, log_)) {
    programFolder_ = QCoreApplication::applicationDirPath();
}

// The loop uses the reader and the port, so the thread has to be over before either goes. Nothing
// that run() touches may be released above joinLoop().
ZentraCom::~ZentraCom() {
    setExitCmd();
    wakeLoop();
    joinLoop();
    reader.reset();
    if (outputPipe) outputPipe->close();
}


// An empty LinkLog is allowed and means no log; calling an empty std::function would throw.
void ZentraCom::log(const QString& line) const {
    if (log_) log_(line);
}

// The folders, the status text and the device path are shared between the window and the link
// thread. Each accessor holds folderMutex_ just for the copy, and the getters return values, so no
// reference outlives the lock.
void ZentraCom::setProgramFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex_);
    programFolder_ = folder;
}

QString ZentraCom::programFolder() const {
    QMutexLocker lock(&folderMutex_);
    return programFolder_;
}

void ZentraCom::setReceivedFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex_);
    receivedFolder_ = folder;
}

void ZentraCom::setDataFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex_);
    dataFolder_ = folder;
}

QString ZentraCom::dataFolder() const {
    QMutexLocker lock(&folderMutex_);
    return dataFolder_;
}

void ZentraCom::noteStatusText(const QString& text) {
    QMutexLocker lock(&folderMutex_);
    statusText_ = text;
}

QString ZentraCom::devicePath() const {
    QMutexLocker lock(&folderMutex_);
    return QString::fromStdString(devicePath_);
}

// Changes the state silently; a step that wants the window to know emits stateChanged itself.
void ZentraCom::setState(State s) { connection_state.store(s); }

bool ZentraCom::exitRequested() const {
    QMutexLocker lock(&exitMutex);
    return exitFlag;
}

bool ZentraCom::setExitCmd() {
    log(QStringLiteral("setExitCmd \r"));
    {
        // The lock ends before the wake below: pause() looks at the exit request while it holds
        // the wake's lock, so waking with exitMutex held would take the two in the opposite order
        // and could deadlock.
        QMutexLocker lock(&exitMutex);
        exitFlag = true;
    }
    wakeLoop();
    return true;
}

void ZentraCom::joinLoop() {
    // wait() returns at once for a thread that was never started or has finished. It has to be
    // called from another thread, as a QThread cannot wait for itself.
    wait();
    (void)bodyFinished_.load(std::memory_order_acquire);
    threadExit_.awaitExit();
}

void ZentraCom::wakeLoop() { loopWake_.wake(); }

// The pause between two steps: at most ms, over as soon as the step to come
// has work (input waiting while an answer is awaited, a packet queued while
// idle, a packet to write). The queue is looked at before the pause takes
// the wake's lock: senders wake the loop while they hold the queue lock.
void ZentraCom::pause(int ms) {
    const State s = state();
    if (s == State::start || s == State::send || s == State::send_repeat) return;
    if (s == State::receive || s == State::receive_repeat) {
        if (ms > 0) reader->waitForInput(ms);
        return;
    }
    // The interval is 0 when the loop starts, and an offline step does not change it. Without this
    // minimum (10 ms by default) an offline loop would spin.
    if (s == State::offline) ms = std::max(ms, options_.answerPauseMs);
    if (ms <= 0) return;
    if (s == State::idle) {
        QMutexLocker queueLock(&queueMutex);
        if (!sendQueue.empty()) return;
    }
    // A wake that came since the queue was looked at is not lost.
    loopWake_.waitFor(std::chrono::milliseconds(ms), [this] { return exitRequested(); });
}

// Takes over the packet and appends it; stepIdle() later moves it into current, so the queue order
// is the sending order.
void ZentraCom::queue(std::unique_ptr<ComPacket> packet) {
    {
        QMutexLocker lock(&queueMutex);
        sendQueue.push_back(std::move(packet));
    }
    wakeLoop();
}

// The sub packet's bytes become the payload of one DATA_TRANSFER link packet, and number becomes
// that packet's number.
void ZentraCom::queueSubPacket(const ComSubPacket& sub, quint16 number) {
    queue(std::make_unique<ComPacket>(ComCommand::DATA_TRANSFER, sub.getPacket(),
                                      static_cast<quint32>(sub.getPacketSize()), number));
}

void ZentraCom::clearQueue() {
    QMutexLocker lock(&queueMutex);
    sendQueue.clear();
}

int ZentraCom::queuedPackets() const {
    QMutexLocker lock(&queueMutex);
    return static_cast<int>(sendQueue.size());
}

void ZentraCom::resetCounters() {
    QMutexLocker lock(&queueMutex);
    ackedPackets = 0;
    allPackets = 0;
}

// Reader and writer share one port object, so both let go of it here. Until openUsbDevice()
// succeeds again, stepSend() finds no outputPipe and writes nothing.
void ZentraCom::closePipes() {
    reader->close();
    if (outputPipe) outputPipe->close();
    outputPipe.reset();
}

void ZentraCom::drainInput() {
    if (isRunning() && QThread::currentThread() != this) {
        // update() takes the flag with an exchange, so several requests made before the next step
        // lead to a single drain.
        drainRequested_ = true;
        wakeLoop();
        return;
    }
    reader->clearInput();
}

// Drops what is queued and ends a transfer without marking its part as failed; a caller that wants
// the failure recorded has to end the transfer itself first, as the RE_FAIL case does. The thread
// is neither started nor joined here: a running loop goes from start to idle at its next step.
void ZentraCom::resetConnection() {
    {
        QMutexLocker lock(&queueMutex);
        sendQueue.clear();
        linkEnabled = true;
        timeoutHandled = false;
        stalls_ = 0;
        gaveUp_ = false;
        transferActive = false;
        endFileTransfer(false);
    }
    // On the link's own thread (after a refusal) the loop goes on by
    // itself; an exit asked for meanwhile, as the window closes, must stand.
    if (QThread::currentThread() != this) {
        QMutexLocker lock(&exitMutex);
        exitFlag = false;
    }
    setState(State::start);
    wakeLoop();
}

// Leaves the link disabled and offline with a fresh reader. Called from another thread it ends the
// loop first, because run() uses the reader that is replaced here; on the link thread it cannot
// wait for itself, and an exit request already made stays in force.
void ZentraCom::restartUsbReader() {
    if (QThread::currentThread() != this && isRunning()) {
        setExitCmd();
        joinLoop();
    }
    linkEnabled = false;
    setState(State::offline);
    timeoutHandled = false;
    gaveUp_ = false;
    {
        QMutexLocker lock(&queueMutex);
        transferActive = false;
        waitingForDevInfo = false;
        endFileTransfer(false);
        sendQueue.clear();
    }
    // The old reader stops its thread and waits for it before it goes.
    reader = std::make_unique<ZentraComUsbRead>(options_, log_);
    if (QThread::currentThread() != this) {
        QMutexLocker lock(&exitMutex);
        exitFlag = false;
    }
    emit stateChanged(State::offline);
}

// Blocks the caller for at least closeSettleMs, then until the loop has ended. It must not be
// called on the link thread, which would wait for itself for ever. After joinLoop() no loop is
// left to race with, so current and the receive fields are cleared without a lock.
void ZentraCom::closeConnection() {
    emit devInfoRecv(tr("Einen Moment bitte."));
    setExitCmd();
    QThread::msleep(static_cast<unsigned long>(options_.closeSettleMs));
    while (running.load() && isRunning()) QThread::msleep(static_cast<unsigned long>(options_.closePollMs));
    joinLoop();
    setState(State::offline);
    linkEnabled = false;
    dropCurrent();
    reopening = false;
    timeoutHandled = false;
    inError = false;
    running = false;
    {
        QMutexLocker lock(&queueMutex);
        transferActive = false;
        waitingForDevInfo = false;
        endFileTransfer(false);
        devInfoRetries = 0;
    }
    rxBuffer.clear();
    rxRemaining = 0;
    rxTotal = 0;
    rxSize = 0;
    rxKind = ListKind::None;
    {
        // The exit request is left standing, unlike in restartUsbReader(): a thread started again
        // would leave run() without a single step until a restart or reset clears the flag.
        QMutexLocker lock(&exitMutex);
        exitFlag = true;
    }
    setDataFolder(QString());
}

// Finds the tty, opens it and hands the same port to writer and reader. On false both stay without
// the port tried here, and the reason has been sent to the window.
bool ZentraCom::openUsbDevice() {
    // The tty is claimed exclusively: a line still open from before goes
    // first.
    closePipes();
    std::string path;
    if (!finder_ || !platform::probeUsbDevice(*finder_, path)) {
        if (!reopening) emit setInfoForReconnect(tr("Das Sehtestgerät wurde nicht gefunden!") + QLatin1Char('\n'));
        // error() calls this method in turn; inError is set for that time, and without the check
        // the two would call each other without end while the device is gone.
        if (!inError) error();
        return false;
    }
    {
        // Stored before the opening is tried, so devicePath() names the tty found last even when
        // it could not be opened.
        QMutexLocker lock(&folderMutex_);
        devicePath_ = path;
    }
    int openError = 0;
    std::shared_ptr<platform::UsbPort> port = platform::TtyUsbPort::open(path, openError);
    if (!port) {
        // With these errors the tty exists but may not be used, for want of rights or because it
        // is held elsewhere, so the text speaks of refused access and not of a missing device.
        const bool denied = openError == EACCES || openError == EPERM || openError == EBUSY;
        log(QStringLiteral("USB: opening %1 failed (%2)").arg(QString::fromStdString(path)).arg(openError));
        emit devInfoRecv(denied ? tr("Zugriff auf das Sehtestgerät wurde verweigert!")
                                : tr("Das Sehtestgerät wurde nicht gefunden!"));
        if (!inError) error();
        return false;
    }
    outputPipe = port;
    reader->setPort(port);
    return true;
}

void ZentraCom::run() {
    threadExit_.begin();
    interval = 0;
    errorCount = 0;
    watchdog = 0;
    inError = false;
    running = true;
    // The exit request is cleared by the restart and the reset, before and
    // after the thread starts, not here: an exit asked for right after the
    // start is not lost.
    while (!exitRequested()) {
        // One round is a step, the report of a part that ended in it, the watchdog and the pause.
        // The watchdog adds up planned pauses, not elapsed time: with 10 ms pauses and a limit of
        // 10000, the 1001st round without a send or an answer trips it (10010). An empty queue
        // sets it back to 0 in each step, so idling does not.
        update();
        flushPartEnd();
        // Nothing is awaited while offline.
        if (state() != State::offline) watchdog += interval;
        if (watchdog > options_.watchdogMs) {
            error();
            --errorCount;
            flushPartEnd();
        }
        if (!exitRequested()) pause(interval);
    }
    log(QStringLiteral("ZENTRACOM - CLOSED \r"));
    running = false;
    bodyFinished_.store(true, std::memory_order_release);
}

// Does one step for the current state. Besides the loop, error() and connectionEstablished() call
// it after setting idle, so that the next queued packet is taken without waiting for a pause.
void ZentraCom::update() {
    if (drainRequested_.exchange(false)) {
        reader->clearInput();
        log(QStringLiteral("USB: pending input drained"));
    }
    switch (state()) {
    case State::offline:
    case State::connecting: break;
    case State::start:
        setState(State::idle);
        interval = options_.startPauseMs;
        break;
    case State::idle: stepIdle(); break;
    case State::send: stepSend(false); break;
    case State::send_repeat: stepSend(true); break;
    case State::receive:
    case State::receive_repeat: stepReceive(); break;
    // The state is kept, so this is emitted at every step until the watchdog's error() or a reset
    // sets another one.
    case State::failure: emit stateChanged(State::failure); break;
    }
}

// The one place where a packet leaves the queue. The next is taken only once the state is back at
// idle, so a single packet is under way at a time.
void ZentraCom::stepIdle() {
    QMutexLocker lock(&queueMutex);
    if (sendQueue.empty()) {
        interval = options_.emptyQueuePauseMs;
        watchdog = 0;
        if (filePending) {
            // The transfer ended without its last acknowledgement.
            emit setInfoToMain(tr("Sehtestgerät nicht gefunden!"), 0, false, tr("Ok"));
            transferActive = false;
            log(QStringLiteral("--- Fehler: TRANSFER BEENDEN ---"));
            endFileTransfer(true);
        }
        return;
    }
    current = std::move(sendQueue.front());
    sendQueue.pop_front();
    // The count belongs to the packet just taken; left over from the one before, it would cut this
    // packet's repeats short.
    syntaxRepeats_ = 0;
    setState(State::send);
    interval = options_.sendPauseMs;
}

// Without a packet or an open port nothing is written, but the state still moves on to receiving,
// so a missing port is dealt with in the same place as a silent device.
void ZentraCom::stepSend(bool repeat) {
    if (current) {
        const auto size = static_cast<std::size_t>(current->getPacketSize());
        int writeError = 0;
        std::size_t written = 0;
        if (outputPipe) {
            written = outputPipe->write(reinterpret_cast<const std::uint8_t*>(current->getPacket()), size,
                                        std::chrono::milliseconds(options_.writeTimeoutMs), writeError);
        }
        // A failed write is not retried: the missing answer leads to the
        // time-out handling.
        if (written != size)
            log(QStringLiteral("USB: wrote %1 of %2 bytes (%3)").arg(written).arg(size).arg(writeError));
        log(QStringLiteral("Paket gesendet...."));
    }
    // The state remembers whether this was a repeat: handleAnswer() and reportFail() treat a
    // refusal in receive_repeat differently from one in receive.
    setState(repeat ? State::receive_repeat : State::receive);
    watchdog = 0;
    interval = options_.answerPauseMs;
}

void ZentraCom::stepReceive() {
    reader->receivePacket();
    if (reader->isPacketValid() && reader->lastReadOk()) {
        watchdog = 0;
        ComPacket answer;
        answer.setData(reader->packetData(), reader->packetSize());
        handleAnswer(answer);
        return;
    }
    handleNoAnswer();
}

// Acts on one valid answer, on the link thread and without queueMutex held. Each case decides the
// next state or leaves that to the method it calls.
void ZentraCom::handleAnswer(const ComPacket& answer) {
    switch (answer.getCommand()) {
    case ComCommand::RE_SUCCESS: onCommandCarriedOut(answer); return;
    case ComCommand::RE_RECEIVED: onCommandUnderWay(answer); return;
    case ComCommand::RE_FAIL:
        // Reported first, because the text depends on the state, which resetConnection() changes.
        reportFail();
        reader->clearInput();
        {
            QMutexLocker lock(&queueMutex);
            transferActive = false;
            // Every packet queued behind the refused one goes with it.
            endFileTransfer(true);
        }
        resetConnection();
        interval = options_.answerPauseMs;
        return;
    case ComCommand::RE_SYNTAX_ERROR:
        interval = options_.answerPauseMs;
        // A repeat refused directly, still in receive_repeat, ends in failure.
        if (state() != State::receive) {
            setState(State::failure);
            return;
        }
        // An RE_RECEIVED before each refusal puts the link back into
        // receive: without a count per packet it would be sent for ever.
        if (syntaxRepeats_ >= kMaxSyntaxRepeats) {
            giveUpCurrentPacket();
            return;
        }
        // With a limit of 2 and an RE_RECEIVED before each refusal, the first refusal counts to 1
        // and the second to 2, each followed by a repeat. The third finds 2 and gives the packet
        // up, after three sends in all.
        ++syntaxRepeats_;
        setState(State::send_repeat);
        return;
    case ComCommand::DATA_TRANSFER:
        log(QStringLiteral("||=====||====== >>  Message-ID: %1").arg(answer.getNumber()));
        // Set before the handler runs, so that a state set while the data is handled is not
        // overwritten afterwards.
        setState(State::idle);
        dropCurrent();
        handleDataTransfer(answer);
        return;
    default:
        if (isTransferActive())
            emit devInfoRecv(tr("Bei der Kommunikation mit dem Sehtestgerät ist ein unbekannter Fehler aufgetaucht!"));
        log(QStringLiteral("ZentraCom: FAIL !!!"));
        emit devInfoRecv(tr("Bei der Kommunikation mit dem Sehtestgerät wurde eine") + QLatin1Char('\n') +
                         tr(" nicht definierte Antwort empfangen!"));
        setState(State::idle);
        return;
    }
}

void ZentraCom::onCommandCarriedOut(const ComPacket& answer) {
    bool ended = false;
    {
        // The lock covers the choice between the three cases, so that a sender cannot change the
        // transfer flags halfway. What follows from it, finishTransfer() or
        // connectionEstablished(), runs after the lock is released.
        QMutexLocker lock(&queueMutex);
        if (transferActive) {
            dropCurrent();
            if (filePending) {
                ended = acknowledgeFilePacket();
            } else {
                log(QStringLiteral("--- Empfangen: Befehl ausgeführt: warte auf weitere Pakete"));
                setState(State::receive);
            }
        } else if (waitingForDevInfo && answer.getDataLength() > 0) {
            waitingForDevInfo = false;
            lock.unlock();
            connectionEstablished();
            return;
        } else {
            setState(State::idle);
            dropCurrent();
            log(QStringLiteral("--- Empfangen: Befehl ausgeführt ---"));
        }
    }
    if (ended) finishTransfer();
}

void ZentraCom::onCommandUnderWay(const ComPacket& answer) {
    log(QStringLiteral("--- Empfangen: Befehl wird ausgeführt ---"));
    ComPacket inner;
    const int length = static_cast<int>(answer.getDataLength());
    // The payload is parsed as a packet only if it can hold a whole header. Otherwise inner stays
    // empty, and the link goes on waiting.
    if (answer.getData() != nullptr && length >= static_cast<int>(linkwire::kHeaderSize)) {
        inner.setData(answer.getData(), length);
    }
    if (inner.isValid() && inner.getCommand() == ComCommand::RE_SUCCESS) {
        dropCurrent();
        if (isTransferActive()) {
            // The transfer's records are not touched here: an inner success does not acknowledge a
            // file packet, and the link listens for the next answer.
            setState(State::receive);
            log(QStringLiteral("--- xEmpfangen: Befehl ausgeführt --> WARTE auf weitere Data-Pakete ---"));
        } else {
            setState(State::idle);
            log(QStringLiteral("--- xEmpfangen: Befehl ausgeführt ---"));
        }
    } else {
        // This also leads out of receive_repeat, so a later refusal is judged by the repeat count
        // and not taken as a final failure.
        setState(State::receive);
    }
}

void ZentraCom::giveUpCurrentPacket() {
    // Logged before the drop, while the packet and its count are still there. If no file is
    // pending, just this packet goes and the queue behind it is sent as usual.
    log(QStringLiteral("Paket nach %1 Wiederholungen aufgegeben: ").arg(syntaxRepeats_) +
        (current ? current->getCommandDescription() : QString()));
    dropCurrent();
    syntaxRepeats_ = 0;
    {
        QMutexLocker lock(&queueMutex);
        if (filePending) {
            // The file cannot arrive whole: its part fails, and the packets
            // queued behind it go with it.
            sendQueue.clear();
            transferActive = false;
            endFileTransfer(true);
        }
    }
    setState(State::idle);
}

void ZentraCom::reportFail() {
    const QString failed = tr("Der folgende Befehl konnte vom Gerät nicht ausgeführt werden:");
    if (!current) {
        emit devInfoRecv(tr("Fehler: Befehl kann nicht ausgeführt werden!") + QLatin1Char('\n') +
                         tr("Bitte das Gerät neustarten."));
        return;
    }
    const QString description = current->getCommandDescription();
    // In receive the refusal is only logged; the window gets a text when the packet had been
    // repeated. With no current packet at all, the general text above is shown in either state.
    const bool receiving = state() == State::receive;
    if (current->getCommand() == ComCommand::DATA_TRANSFER) {
        ComSubPacket sub;
        const bool parsed = current->getData() != nullptr &&
                            sub.setData(current->getData(), static_cast<int>(current->getDataLength()));
        // A refused request for the device information is passed over without a text or a log
        // line.
        if (parsed && sub.getCommand() == SubCommand::GET_DEVINFO) return;
        if (receiving) {
            log(QStringLiteral("RE_FAIL: ") + description);
            return;
        }
        emit devInfoRecv(failed + QLatin1Char('\n') + tr("Befehl:") + QLatin1Char(' ') + description +
                         QStringLiteral("\n\n") +
                         tr("Bitte nochmal versuchen, sollte der Fehler erneut auftretten, das Gerät aus und "
                            "wieder einschalten und den Vorgang wiederholen."));
        return;
    }
    if (receiving) {
        log(QStringLiteral("RE_FAIL: ") + description);
        return;
    }
    emit devInfoRecv(failed + tr("\nBefehl: ") + description);
}

// True while nothing of the front record has been acknowledged: 5 remaining of 5 is a stall, 4 of
// 5 is not. Without records there is no stall.
bool ZentraCom::firstFileStalled() const {
    QMutexLocker lock(&queueMutex);
    return !transfers.isEmpty() && transfers.front().remaining == transfers.front().total;
}

// Silence is handled in two stages. The first time-out reopens the line and listens again; a
// further one, or a read error, counts as a stall of the file's first packet or goes to the
// connection check. timeoutHandled tells the stages apart.
void ZentraCom::handleNoAnswer() {
    if (reader->isTimeout() && !timeoutHandled) {
        timeoutHandled = true;
        closePipes();
        const bool reopened = openUsbDevice();
        bool waiting = false;
        {
            QMutexLocker lock(&queueMutex);
            waiting = waitingForDevInfo;
        }
        if (waiting) {
            if (reopened) {
                QMutexLocker lock(&queueMutex);
                // While the device information is awaited, the old request is dropped and made
                // afresh, and idle lets the loop take it from the queue.
                sendQueue.clear();
                dropCurrent();
                getDeviceVersion();
                interval = options_.answerPauseMs;
                setState(State::idle);
            }
        } else if (reopened) {
            interval = options_.answerPauseMs;
            // The packet is not sent again here, the link just listens on the new line. The old
            // time-out has to be cleared first, since with timeoutHandled set it would count as
            // the second one.
            reader->clearTimedOut();
            reader->start();
            setState(State::receive);
        }
        if (!reopened) log(QStringLiteral("===> Keine Daten Empfangen <==="));
        return;
    }
    if (reader->isError() || (reader->isTimeout() && timeoutHandled)) {
        // Cleared so that the next silence starts again with the reopening.
        timeoutHandled = false;
        // A device that never acknowledges is given up after a few stalls,
        // whether each stalled packet was sent again or given up for the
        // next: the connection check takes over, as for any silence. Were
        // only resends counted, older touch software would have every
        // queued packet tried once, hours for a program file.
        if (firstFileStalled() && stalls_ < kMaxStalls) {
            QString version;
            {
                QMutexLocker lock(&queueMutex);
                // Empty when no device information has arrived, which counts as older software.
                // The versions are compared as text, character by character: "1.0.005" is above
                // "1.0.004" and gets a resend, "1.0.004" itself does not.
                version = deviceInfo.value(0);
            }
            // Newer touch software takes the stalled packet again.
            const bool resend = !version.isEmpty() && version > kStallResendAfter;
            ++stalls_;
            // send writes current once more; idle leaves it behind and takes the next packet from
            // the queue. With a limit of 3 this happens for three stalls in a row, and the fourth
            // goes to error().
            setState(resend ? State::send : State::idle);
            QThread::msleep(static_cast<unsigned long>(options_.stalledFilePauseMs));
        } else {
            // After its countdown the check goes on only when it found the
            // device again: one that is gone takes no more packets.
            const bool lastWord = error();
            if (lastWord || checkFailed_) giveUpConnection();
        }
        log(QStringLiteral("===> Keine Daten Empfangen <==="));
    }
}

void ZentraCom::giveUpConnection() {
    gaveUp_ = true;
    {
        QMutexLocker lock(&queueMutex);
        endFileTransfer(true);
    }
    // The part's end first: the window, taking it, ends the update, and the
    // text that says why stays on it.
    flushPartEnd();
    emit setInfoToMain(tr("Verbindung mit dem Sehtestgerät fehlgeschlagen!") + QLatin1Char('\n') +
                           tr("Gerät neustarten und nochmal versuchen..."),
                       0, true, tr("Ok"));
    // This runs on the link thread, so it only asks: the loop ends once the step under way has
    // returned to run().
    setExitCmd();
}

// The connection check: closes the line and, if allowed, reopens it to send the current packet
// again. It returns true when no countdown was shown, that is unless a transfer was active after
// the device information had been requested; handleNoAnswer() takes true as the last word.
bool ZentraCom::error() {
    inError = true;
    checkFailed_ = false;
    watchdog = 0;
    reader->clearInput();
    closePipes();
    bool requested = false, active = false;
    {
        // Copied so that the lock is not held during the countdown, which sleeps five times 500 ms
        // by default and would block senders for 2.5 seconds.
        QMutexLocker lock(&queueMutex);
        requested = devInfoRequested;
        active = transferActive;
    }
    bool countdown = false;
    // Three cases: information not yet requested, reopen at once; requested with a transfer
    // active, count down and then reopen; requested without a transfer, fail without trying.
    bool reopen = !requested;
    if (requested && active) {
        QString remembered;
        {
            QMutexLocker lock(&folderMutex_);
            remembered = statusText_;
        }
        const QString checking = tr("Verbindungskontrolle, bitte warten");
        emit middleInfoChanged(checking + QStringLiteral("... (0%)"));
        for (int i = 0; i < 5; ++i) {
            // The steps show 0, 20, 40, 60 and 80 percent; 100 is not shown, as the window's own
            // text comes back instead.
            emit middleInfoChanged(checking + QStringLiteral("... (%1%)").arg(i * 100 / 5));
            QThread::msleep(static_cast<unsigned long>(options_.checkStepMs));
        }
        emit middleInfoChanged(remembered);
        countdown = true;
        reopen = true;
    }
    bool failed = !reopen;
    if (reopen) {
        if (openUsbDevice()) {
            ++errorCount;
            // With errorCount at 1, 2 or 3 the packet is sent again; at 4 the link moves on to the
            // next one in the queue.
            if (errorCount > 3) {
                // The packet has been sent often enough: give it up.
                setState(State::idle);
                emit stateChanged(State::idle);
                {
                    QMutexLocker lock(&queueMutex);
                    transferActive = false;
                    ackedPackets = 0;
                    allPackets = 0;
                }
                update();
            } else {
                reader->clearInput();
                setState(State::send);
            }
        } else {
            failed = true;
        }
    }
    if (failed) {
        checkFailed_ = true;
        timeoutHandled = false;
        emit setInfoToMain(tr("Verbindung mit dem Sehtestgerät fehlgeschlagen!") + QLatin1Char('\n') +
                               tr("Gerät wurde nicht gefunden, bitte Gerät neustarten..."),
                           0, true, tr("Ok"));
        setState(State::start);
        emit stateChanged(State::start);
        // Taken after the signals, so no directly connected slot runs under the lock. Clearing
        // devInfoRequested lets a later check try the reopening at once, without a countdown.
        QMutexLocker lock(&queueMutex);
        transferActive = false;
        devInfoRequested = false;
        endFileTransfer(true);
    }
    // Cleared last: until here a failing openUsbDevice() must not start another check.
    inError = false;
    return !countdown;
}

// The step at the end takes a packet that was queued while the information was awaited; with an
// empty queue it only sets the idle pause.
void ZentraCom::connectionEstablished() {
    watchdog = 0;
    setState(State::idle);
    emit stateChanged(State::idle);
    update();
}

void ZentraCom::slotReconnect() {}
void ZentraCom::acceptRecvConnection() {}
void ZentraCom::readRecvData() {}
void ZentraCom::slotAbortTransfer() {}
void ZentraCom::waitForAbort() {}

}  // namespace pcupdater
