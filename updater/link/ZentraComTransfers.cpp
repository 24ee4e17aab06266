// Data transfers of the link: the senders, the cutting of files into
// packets, acknowledgements, and the handler of DATA_TRANSFER packets from
// the device.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <limits>

#include "pcupdater/link/ZentraCom.h"

namespace pcupdater {

namespace {

// Appended straight to a folder by receivedPath, so the leading slash has to stay.
const QString kDatabaseFile = QStringLiteral("/OOOO.vdb");

// The decimal size at the start of an announce; -1 when it is no number.
qint64 announcedSize(const ComSubPacket& sub) {
    // A sub-packet without data counts as size 0, the same as text that does not parse.
    if (sub.getData() == nullptr) return 0;
    bool ok = false;
    // The whole text has to be a number once surrounding blanks are cut: " 1234 " gives 1234,
    // while "1234a" fails to parse and ends up as 0 below.
    const qint64 size =
        QByteArray(sub.getData(), static_cast<qsizetype>(sub.getDataLength())).trimmed().toLongLong(&ok);
    return ok ? size : 0;
}

}  // namespace

// folderMutex_ guards the folder strings, and the joined path is a new string, so the caller can
// use it after the lock is gone.
QString ZentraCom::dataPath(const QString& tail) const {
    QMutexLocker lock(&folderMutex_);
    return programFolder_ + dataFolder_ + tail;
}

QString ZentraCom::programPath(const QString& tail) const {
    QMutexLocker lock(&folderMutex_);
    return programFolder_ + tail;
}

// Falls back to the program folder while no folder for received files is set, and creates the
// folder before handing out the path. The result of mkpath is not looked at; a folder that cannot
// be made shows when the caller opens its file.
QString ZentraCom::receivedPath(const QString& tail) const {
    QMutexLocker lock(&folderMutex_);
    const QString folder = receivedFolder_.isEmpty() ? programFolder_ : receivedFolder_;
    QDir().mkpath(folder);
    return folder + tail;
}

// Returns bare file names without the folder, sorted without regard to case. A missing folder and
// an empty one both give an empty list and differ just in the log, so callers have to treat an
// empty list as the one sign of nothing found.
QStringList ZentraCom::localFiles(const QString& folder, const QStringList& filters) const {
    const QDir dir(folder);
    if (!dir.exists()) {
        log(QStringLiteral("Cannot find the directory ") + folder);
        return {};
    }
    const QStringList names = dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) log(QStringLiteral("Cannot find files in directory ") + folder);
    return names;
}

// Forgets all file records and packet counts. Some callers already hold queueMutex, so the lock
// nests and the mutex has to be recursive. No signal is sent from here: a failed transfer that was
// still pending merely sets partEndOwed_, and flushPartEnd announces the end later. With failed
// false, no end is owed by this call and the caller reports the part itself.
void ZentraCom::endFileTransfer(bool failed) {
    QMutexLocker lock(&queueMutex);
    const bool wasPending = filePending;
    filePending = false;
    transfers.clear();
    ackedPackets = 0;
    allPackets = 0;
    if (failed && wasPending) partEndOwed_ = true;
}

void ZentraCom::flushPartEnd() {
    {
        // The debt is read and cleared in one locked step, so one failure is announced once even
        // if two callers arrive together. The lock is released before finishPart, which emits
        // signals.
        QMutexLocker lock(&queueMutex);
        if (!partEndOwed_) return;
        partEndOwed_ = false;
    }
    finishPart(true);
}

// Every part end announced in this file goes through here. An argument of false does not guarantee
// success: a failure noted earlier in partFailed_ still turns the part into a failed one.
// setNextUpdatePart is emitted in both cases, so a failed part does not stop the sequence.
void ZentraCom::finishPart(bool failed) {
    bool anyFailed = failed;
    {
        // Reading and clearing partFailed_ together charges the failure to this part and lets the
        // next one start clean.
        QMutexLocker lock(&queueMutex);
        anyFailed = anyFailed || partFailed_;
        partFailed_ = false;
    }
    if (anyFailed) {
        ++failedParts_;
        log(QStringLiteral("--- Update part failed ---"));
        emit updatePartFailed();
    }
    emit setNextUpdatePart();
}

// Wider than isFilePending: transferActive is also set while an answer to getDeviceVersion is
// awaited, and handleDataTransfer drops packets from the device when it is false.
bool ZentraCom::isTransferActive() const {
    QMutexLocker lock(&queueMutex);
    return transferActive;
}

bool ZentraCom::isFilePending() const {
    QMutexLocker lock(&queueMutex);
    return filePending;
}

QList<TransferRecord> ZentraCom::transferRecords() const {
    QMutexLocker lock(&queueMutex);
    // A copy of its own: the link thread changes its records in place, and
    // a shared buffer's count is looked at without ordering.
    QList<TransferRecord> copy = transfers;
    copy.detach();
    return copy;
}

QStringList ZentraCom::getDeviceInfoList() const {
    QMutexLocker lock(&queueMutex);
    return deviceInfo;
}

bool ZentraCom::devInfoWasRequested() const {
    QMutexLocker lock(&queueMutex);
    return devInfoRequested;
}

void ZentraCom::getDeviceVersion() {
    log(QStringLiteral("ZentraCom: getDeviceVersion "));
    // Without a link nothing is queued and no flag changes; commandFinished is emitted at once so
    // that whoever waits for the command is released.
    if (!linkEnabled) {
        emit commandFinished();
        return;
    }
    // The request and its flags change under one lock, so a thread that takes queueMutex sees both
    // or neither. transferActive has to be set, or handleDataTransfer would ignore the answer;
    // devInfoRequested tells onDatabase that a database packet may be that answer.
    QMutexLocker lock(&queueMutex);
    queueSubPacket(ComSubPacket(subPackets_, SubCommand::GET_DEVINFO, nullptr, 0), 0);
    devInfoRequested = true;
    waitingForDevInfo = true;
    transferActive = true;
    deviceInfo.clear();
}

void ZentraCom::sendDataAbort() {
    log(QStringLiteral("ZentraCom: sendDataAbort "));
    if (!linkEnabled) {
        emit commandFinished();
        return;
    }
    // Queues the abort and nothing more: the file records, counts and flags of a running transfer
    // are left as they are.
    queueSubPacket(ComSubPacket(subPackets_, SubCommand::SET_ABORT, nullptr, 0), 0);
}

// Cuts a file into one announce packet and as many data packets as its size needs, collects them
// in a local list and moves them to sendQueue at the end. Each failure returns before that point,
// so a refused file leaves queue, records and flags untouched. The caller has to report the
// failure, as no signal is sent here.
bool ZentraCom::sendFile(const QString& path, int subcommand) {
    // Whole, so that the link thread never sees half a file queued or the
    // records of a file whose packets are not all there.
    QMutexLocker lock(&queueMutex);
    QString windowsPath = path;
    // Both kinds of separator are brought to one form so that the text after the last backslash is
    // the bare file name.
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString name = windowsPath.section(QLatin1Char('\\'), -1);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Cannot open file ") + path);
        return false;
    }
    const qint64 size = file.size();
    // Piece sizes and packet counts are kept as int, so larger files are turned away before any
    // arithmetic on them.
    if (size < 0 || size > std::numeric_limits<int>::max()) {
        log(QStringLiteral("File too large: ") + path);
        return false;
    }
    const QByteArray sizeText = QByteArray::number(size);
    // Size and name are joined without a separator; the reserved field of the header holds the
    // number of digits so that they can be told apart. A file "7.png" of 1234 bytes is announced
    // as "12347.png" with 4 in that field.
    const QByteArray announce = sizeText + name.toLatin1();
    if (announce.size() > kMaxAnnounce) {
        log(QStringLiteral("File name too long, not sent (%1 bytes): ").arg(announce.size()) + name);
        return false;
    }

    std::deque<std::unique_ptr<ComPacket>> packets;
    {
        ComSubPacket head(subPackets_, subcommand, announce.constData(), static_cast<int>(announce.size()));
        head.setReserved(static_cast<quint32>(sizeText.size()));
        packets.push_back(std::make_unique<ComPacket>(ComCommand::DATA_TRANSFER, head.getPacket(),
                                                      static_cast<quint32>(head.getPacketSize()), kAnnounceNumber));
    }
    qint64 pos = 0;
    int n = 0;
    QByteArray piece;
    // Were kFilePiece 1000, a file of 2500 bytes would give pieces of 1000, 1000 and 500 and end
    // with n at 3. An empty file skips the loop and consists of its announce alone.
    while (pos < size) {
        ++n;
        const int pieceSize = static_cast<int>(std::min<qint64>(kFilePiece, size - pos));
        // Reached for a shorter last piece; a file that is an exact multiple of kFilePiece logs
        // neither line.
        if (pieceSize < kFilePiece) {
            log(QStringLiteral("Last-PaketSize: %1").arg(pieceSize));
            log(QStringLiteral("Last-curntPos: %1").arg(pos));
        }
        piece = file.read(pieceSize);
        // A file that shrinks or fails while it is read ends here, and the packets built so far
        // are dropped with the local list.
        if (piece.size() != pieceSize) {
            log(QStringLiteral("Cannot read file ") + path);
            return false;
        }
        pos += pieceSize;
        const ComSubPacket sub(subPackets_, subcommand, piece.constData(), pieceSize);
        packets.push_back(std::make_unique<ComPacket>(ComCommand::DATA_TRANSFER, sub.getPacket(),
                                                      static_cast<quint32>(sub.getPacketSize()),
                                                      static_cast<quint16>(n)));
    }

    // From here on nothing can be refused, so flags, queue and counts change together under the
    // lock.
    filePending = true;
    transferActive = true;
    for (auto& packet : packets) sendQueue.push_back(std::move(packet));
    // The extra one is the announce, which is acknowledged like a data packet: three pieces make a
    // record of 4 packets with 4 remaining. allPackets grows by the same number, so it covers all
    // queued files.
    transfers.append(TransferRecord{n + 1, n + 1});
    allPackets += n + 1;
    // Gives back this function's own hold before waking the loop, which needs the queue. A caller
    // that holds the mutex around several files still keeps the loop out until its batch is
    // complete.
    lock.unlock();
    wakeLoop();
    return true;
}

// Queues the pictures and their info files as one batch. Each way of ending without a queued file
// reports the part as failed, since no acknowledgement would come to finish it.
void ZentraCom::sendImages() {
    const QString folder = dataPath(QStringLiteral("/Images"));
    if (!QDir(folder).exists()) {
        log(QStringLiteral("Cannot find the Image directory"));
        finishPart(true);
        return;
    }
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.png"), QStringLiteral("*.png-info")},
                                                     QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) {
        log(QStringLiteral("Cannot find Images in directory"));
        finishPart(true);
        return;
    }
    int queued = 0;
    {
        // Held over the whole batch. Otherwise the first file could be fully acknowledged before
        // the second is queued, and acknowledgeFilePacket would take the emptied record list for
        // the end of the transfer.
        QMutexLocker lock(&queueMutex);
        for (const QString& name : names) {
            if (sendFile(folder + QLatin1Char('/') + name, SubCommand::SET_IMG))
                ++queued;
            else
                noteFailedFile();
        }
        setState(State::idle);
        transferActive = true;
    }
    // Called after the lock is released because finishPart emits signals. If at least one file was
    // queued, the end of the part comes with the transfer instead.
    if (queued == 0) finishPart(true);
}

QStringList ZentraCom::listTemplates() const {
    return localFiles(dataPath(QStringLiteral("/Templates")), {QStringLiteral("*.vax")});
}

void ZentraCom::sendTemplates() {
    const QStringList names = listTemplates();
    int queued = 0;
    {
        QMutexLocker lock(&queueMutex);
        // While files are still out, the request is dropped without a part end; the running
        // transfer brings its own.
        if (filePending) return;
        // The count of data from the device belongs to the link thread and
        // starts afresh with every announce.
        transferActive = true;
        for (const QString& name : names) {
            if (sendFile(dataPath(QStringLiteral("/Templates/")) + name, SubCommand::SET_EXAMTEMPL))
                ++queued;
            else
                noteFailedFile();
        }
    }
    // Covers both an empty template list and a list of which no file could be sent.
    if (queued == 0) finishPart(true);
}

// True means that nothing failed, not that a file was sent: a program file that does not exist
// also gives true. In that case and on failure the part has already been ended here, so a caller
// must not end it again.
bool ZentraCom::sendProgram(const char* file, int subcommand) {
    const QString path = dataPath(QString::fromLatin1(file));
    if (!QFileInfo::exists(path)) {
        // Nothing to send: the part counts as done.
        endFileTransfer(false);
        finishPart(false);
        return true;
    }
    if (!sendFile(path, subcommand)) {
        log(QStringLiteral("Program file cannot be sent: ") + path);
        finishPart(true);
        return false;
    }
    return true;
}

// The result can be ignored in these three senders because sendProgram has reported a missing or
// unsendable file itself.
void ZentraCom::sendExamProgram() { sendProgram("/Mirelta_Exam.exe", SubCommand::SET_MIREEXAM); }
void ZentraCom::sendMainProgram() { sendProgram("/Mirelta_Main.exe", SubCommand::SET_MIREMAIN); }
void ZentraCom::sendControllerProgram() { sendProgram("/PLINTH.exe", SubCommand::SET_DEVLCTRL); }

// Called with queueMutex held, on RE_SUCCESS for a file packet.
bool ZentraCom::acknowledgeFilePacket() {
    setState(State::idle);
    if (transfers.isEmpty()) {
        // An answer to a packet of a transfer that has already been given up.
        log(QStringLiteral("--- Empfangen: Befehl ausgeführt: keine Übertragung offen ---"));
        return false;
    }
    // Acknowledgements carry no file of their own here; they are counted against the oldest
    // record, which works because records and packets are queued in the same order.
    TransferRecord& first = transfers.front();
    first.remaining -= 1;
    ackedPackets += 1;
    // An accepted packet is progress, so the error and stall counts start again from zero.
    errorCount = 0;
    stalls_ = 0;
    const QString rule(60, QLatin1Char('='));
    log(rule);
    // The first number logged is what remains, so it counts down: the first acknowledgement of a
    // file of 4 packets shows 3 of 4.
    log(QStringLiteral("--- Empfangen: Befehl ausgeführt: Paket %1 von %2 allePkt: %3")
            .arg(first.remaining)
            .arg(first.total)
            .arg(allPackets));
    log(rule);
    // Progress runs over all queued files. With files of 4 and 2 packets, the fourth
    // acknowledgement gives 4 * 100 / 6 = 66.
    if (allPackets > 0) emit setStatusValue(ackedPackets * 100 / allPackets);
    // In the example of 4 and 2 packets, the fourth acknowledgement removes the first record and
    // returns false, as the second file is still open. The sixth removes the last record, resets
    // counts and flags for the next transfer and returns true.
    if (first.remaining < 1 || ackedPackets >= allPackets) {
        transfers.removeFirst();
        if (transfers.isEmpty()) {
            emit setStatusValue(100);
            ackedPackets = 0;
            allPackets = 0;
            transferActive = false;
            filePending = false;
            log(QStringLiteral("--- Empfangen: Befehl ausgeführt --> TRANSFER BEENDET ---"));
            return true;
        }
    }
    return false;
}

// Reopens the device after a transfer and ends the part just when that works; if opening fails, no
// part end is announced here. finishPart still reports a failure if a file of the part was noted
// as failed.
void ZentraCom::finishTransfer() {
    closePipes();
    if (openUsbDevice()) finishPart(false);
}

void ZentraCom::handleDataTransfer(const ComPacket& packet) {
    // A data packet is accepted just while something is under way, so a late one cannot overwrite
    // the received data or start a new list.
    if (!isTransferActive()) {
        log(QStringLiteral("DATA_TRANSFER ignored: no transfer active"));
        return;
    }
    ComSubPacket sub;
    const int length = static_cast<int>(packet.getDataLength());
    if (packet.getData() == nullptr || !sub.setData(packet.getData(), length)) {
        // Shorter than a sub-packet header, or announcing more than it holds.
        log(QStringLiteral("DATA_TRANSFER refused: no sub-packet in %1 bytes").arg(length));
        // What the device sends next (a valid one, say) is still read.
        setState(State::receive);
        return;
    }
    switch (sub.getCommand()) {
    case SubCommand::SET_DEVINFO: onDeviceInfo(sub); return;
    case SubCommand::SET_DB: onDatabase(sub); return;
    case SubCommand::SET_IMGLIST: onList(sub, ListKind::Images); return;
    case SubCommand::SET_TEMPLIST: onList(sub, ListKind::Templates); return;
    default: onUnknownData(sub); return;
    }
}

void ZentraCom::onDeviceInfo(const ComSubPacket& sub) {
    QStringList items =
        QString::fromLatin1(sub.getData(), static_cast<qsizetype>(sub.getDataLength())).split(QLatin1Char('~'));
    // The piece after the last separator is dropped: "a~b~c~d~" splits into five pieces and leaves
    // four. Splitting even an empty text gives one piece, so there is always one to remove.
    items.removeLast();
    // The decision is made under the lock and acted on after it, so that signals and a new request
    // go out without it.
    bool found = false, retry = false, disabled = false;
    {
        QMutexLocker lock(&queueMutex);
        deviceInfo = items;
        transferActive = false;
        waitingForDevInfo = false;
        // Four fields are the least that counts as an answer. Short answers one to three ask again
        // if the link is enabled; the fourth sets the count back to 0 and gives up without a
        // signal.
        if (items.size() >= 4) {
            found = true;
            devInfoRetries = 0;
        } else if (++devInfoRetries < 4) {
            retry = linkEnabled;
            disabled = !linkEnabled;
        } else {
            devInfoRetries = 0;
        }
    }
    if (found) emit deviceFound();
    if (retry) getDeviceVersion();
    if (disabled)
        emit devInfoRecv(
            tr("Der Status des Gerätes kann nur ermittelt werden, wenn Mirelta mit dem Sehtestgerät "
               "verbunden ist"));
}

// The first packet of a database or list: the size as decimal digits.
// Refused (false, nothing allocated) above the configured size.
bool ZentraCom::takeAnnounce(const ComSubPacket& sub, ListKind kind) {
    // A refusal returns before any receive field changes.
    const qint64 size = announcedSize(sub);
    if (size < 0 || size > options_.maxAnnouncedBytes) {
        log(QStringLiteral("Announce of %1 bytes refused (at most %2)").arg(size).arg(options_.maxAnnouncedBytes));
        return false;
    }
    // Prepares the buffer at full size so that storeData can copy into place without growing it.
    // rxRemaining is left to the caller, because a database derives the packet count from the size
    // while a list brings it in the header.
    rxSize = size;
    rxBuffer = QByteArray(static_cast<qsizetype>(size), '\0');
    rxTotal = 0;
    rxKind = kind;
    return true;
}

// A data packet of a database or list: stored up to the announced size;
// the count grows only by what is stored.
void ZentraCom::storeData(const ComSubPacket& sub) {
    // With 10 bytes announced and 8 stored, a packet of 5 finds room for 2; the other 3 are
    // dropped and rxTotal stops at 10. As rxTotal never passes rxSize, room is never negative,
    // which clamp relies on.
    const qint64 room = rxSize - rxTotal;
    const qint64 stored = std::clamp<qint64>(static_cast<qint64>(sub.getDataLength()), 0, room);
    if (stored > 0 && sub.getData() != nullptr) std::copy_n(sub.getData(), stored, rxBuffer.data() + rxTotal);
    rxTotal += stored;
    // Counts packets, not bytes: even an empty packet brings the end nearer, and reception ends
    // when the packets are used up, whether or not the buffer is full.
    rxRemaining -= 1;
}

void ZentraCom::onDatabase(const ComSubPacket& sub) {
    {
        QMutexLocker lock(&queueMutex);
        if (devInfoRequested) {
            // Older devices answer the information request with their database.
            transferActive = false;
            waitingForDevInfo = false;
            deviceInfo = {QStringLiteral("000"), QStringLiteral("000"), QStringLiteral("-"), QStringLiteral("0000")};
            // Released early so that deviceFound is not emitted with the queue locked.
            lock.unlock();
            emit deviceFound();
            return;
        }
    }
    // Announce and data packets share one command; what is still expected tells them apart. With
    // nothing outstanding, or another kind being received, the packet is read as a new announce.
    if (rxRemaining <= 0 || rxKind != ListKind::Database) {
        if (!takeAnnounce(sub, ListKind::Database)) return;
        // Rounds up so that a partial last piece counts as a packet. Were kDatabasePiece 1000,
        // 2500 bytes would give 3499 / 1000 = 3. Size 0 gives 0, and the next packet is again
        // taken as an announce.
        rxRemaining = static_cast<int>((rxSize + kDatabasePiece - 1) / kDatabasePiece);
        if (rxRemaining > 0) {
            setState(State::receive);
            dropCurrent();
            log(QStringLiteral("Data-Paket gelesen: --> auf weitere Daten warten ---1"));
        }
        return;
    }
    storeData(sub);
    emit progressChanged(rxSize > 0 ? static_cast<int>(rxTotal * 100 / rxSize) : 100);
    if (rxRemaining > 0) {
        setState(State::receive);
        dropCurrent();
        log(QStringLiteral("Data-Paket gelesen: --> auf weitere Daten warten ---2"));
        return;
    }
    emit progressChanged(100);
    // Just rxTotal bytes are written, so the zero filling of a buffer that was not filled up stays
    // out of the file. A failed open is logged and the reception still ends normally.
    QFile file(receivedPath(kDatabaseFile));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(rxBuffer.constData(), rxTotal);
    else
        log(QStringLiteral("Datei konnte nicht abgespeichert werden."));
    rxBuffer.clear();
    rxTotal = 0;
    rxKind = ListKind::None;
    log(QStringLiteral("Data-Paket gelesen: --> DATEN-TRANSFER FINISH!!!! ---"));
    setState(State::idle);
    QMutexLocker lock(&queueMutex);
    transferActive = false;
}

void ZentraCom::onList(const ComSubPacket& sub, ListKind kind) {
    const QString receiving = tr("Gerätestatus wird empfangen, bitte warten...");
    if (rxRemaining <= 0 || rxKind != kind) {
        emit setInfoToMain(receiving, 0, true, tr("Ok"));
        if (!takeAnnounce(sub, kind)) return;
        // For a list the reserved field holds the number of data packets to come, unlike in the
        // announce of sendFile, where it holds the digit count.
        const quint32 packets = sub.getReserved();
        // Each data packet brings at least one byte of the list.
        if (packets > static_cast<quint64>(std::max<qint64>(rxSize, 1))) {
            log(QStringLiteral("List announce of %1 packets for %2 bytes refused").arg(packets).arg(rxSize));
            // Dropping buffer and kind makes the next list packet count as an announce again.
            rxBuffer.clear();
            rxKind = ListKind::None;
            return;
        }
        rxRemaining = static_cast<int>(packets);
        {
            QMutexLocker lock(&queueMutex);
            // allPackets is borrowed here for the packets expected from the device, as the base of
            // the percentage below.
            allPackets = rxRemaining;
        }
        setState(State::receive);
        dropCurrent();
        return;
    }
    storeData(sub);
    int expected = 0;
    {
        QMutexLocker lock(&queueMutex);
        expected = allPackets;
    }
    // With 8 packets expected and 6 remaining, this shows 2 * 100 / 8 = 25. The product is taken
    // in 64 bits so that a large count cannot overflow.
    if (expected > 0)
        emit setInfoToMain(receiving, static_cast<int>(static_cast<qint64>(expected - rxRemaining) * 100 / expected),
                           true, tr("Ok"));
    if (rxRemaining > 0) {
        setState(State::receive);
        dropCurrent();
        return;
    }

    // Decoding stops at rxTotal, so zero filling does not become part of the last name. In Latin-1
    // the removed character is the byte 0xCD, and it has to go before the split, as names are
    // compared exactly.
    QString listText = QString::fromLatin1(rxBuffer.constData(), static_cast<qsizetype>(rxTotal));
    listText.remove(QChar(0x00CD));
    const QStringList deviceList = listText.split(QLatin1Char('~'));
    const bool images = kind == ListKind::Images;
    const QStringList missing = images ? missingImages(deviceList) : missingTemplates(deviceList);
    rxBuffer.clear();
    rxTotal = 0;
    rxKind = ListKind::None;
    setState(State::idle);
    if (missing.isEmpty()) {
        {
            QMutexLocker lock(&queueMutex);
            endFileTransfer(false);
            transferActive = true;
        }
        // Nothing to send means that no acknowledgement will end the part, so it is ended here,
        // after the lock is released.
        finishPart(false);
        return;
    }
    emit setInfoToMain(images ? tr("Bilder werden aktualisiert, bitte warten...")
                              : tr("Untersuchungsvorlagen werden aktualisiert, bitte warten..."),
                       0, true, tr("Ok"));
    // Held to the end of the function, so that acknowledgements cannot finish the transfer while
    // files are still being added.
    QMutexLocker lock(&queueMutex);
    // Until here the count held the packets of the list. Left at 8, a file of 4 packets would
    // raise it to 12 and its progress would be measured against the wrong total.
    allPackets = 0;
    // Has to be the folder that missingImages and missingTemplates looked in, as they return bare
    // names.
    const QString folder = programPath(images ? QStringLiteral("/Images/") : QStringLiteral("/Templates/"));
    const QStringList infoFiles =
        images ? QDir(folder).entryList({QStringLiteral("*.png-info")}, QDir::Files) : QStringList();
    for (const QString& name : missing) {
        if (!sendFile(folder + name, images ? SubCommand::SET_IMG : SubCommand::SET_EXAMTEMPL)) {
            noteFailedFile();
            // The info file is skipped along with a picture that could not be queued.
            continue;
        }
        if (!images) continue;
        // The info file of a picture goes right after it; its name is
        // looked up without regard to letter case.
        const QString wanted = name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".PNG-Info");
        for (const QString& info : infoFiles) {
            if (info.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            if (!sendFile(folder + info, SubCommand::SET_IMG)) noteFailedFile();
            break;
        }
    }
    transferActive = true;
}

// Names are compared with their case, so "Eye.png" is missing if the device lists "eye.png". A
// missing or empty local folder gives an empty result, which onList takes as up to date.
QStringList ZentraCom::missingImages(const QStringList& deviceList) const {
    QStringList missing;
    for (const QString& name : localFiles(programPath(QStringLiteral("/Images")), {QStringLiteral("*.png")}))
        if (!deviceList.contains(name, Qt::CaseSensitive)) missing << name;
    return missing;
}

// The template counterpart of missingImages, with the same exact comparison.
QStringList ZentraCom::missingTemplates(const QStringList& deviceList) const {
    QStringList missing;
    for (const QString& name : localFiles(programPath(QStringLiteral("/Templates")), {QStringLiteral("*.vax")}))
        if (!deviceList.contains(name, Qt::CaseSensitive)) missing << name;
    return missing;
}

void ZentraCom::onUnknownData(const ComSubPacket& sub) {
    // The packet's details are logged before the window is told: whoever
    // looks at the log on seeing the message finds them there.
    log(QStringLiteral("Command: %1").arg(sub.getCommand()));
    log(QStringLiteral("Size: %1").arg(sub.getDataLength()));
    emit devInfoRecv(tr("Bei der Kommunikation mit dem Sehtestgerät wurde ein") + QLatin1Char('\n') +
                     tr(" unbekanntes Datenpaket empfangen!"));
    {
        QMutexLocker lock(&queueMutex);
        // Notes the failure without emitting anything under the lock; the part end, if a file was
        // pending, follows through flushPartEnd.
        endFileTransfer(true);
    }
    restartUsbReader();
    reopenDevice();
    restartUsbReader();
    resetConnection();
}

// Input is cleared on both sides of the reopening: first what is left from the old connection,
// then what the new one delivers before anything has been asked. The reopening flag spans the
// whole sequence.
void ZentraCom::reopenDevice() {
    reopening = true;
    reader->clearInput();
    closePipes();
    openUsbDevice();
    reader->clearInput();
    reopening = false;
}

}  // namespace pcupdater
