/*
 * Reads bytes from a USB port and turns them into whole packets, either in the caller's thread
 * through receivePacket or in the reader's own thread, which fetches one packet per run and leaves
 * it for the next receivePacket. Both ways share readOnePacket, which asks the framer for a packet
 * and feeds it from the port when it needs more. dataMutex covers buffers, framer and results and
 * is held for a whole read; errorMutex, exitMutex and portMutex_ guard single fields that must
 * stay reachable meanwhile. To end a background read, the exit request is set first and the port
 * woken after it.
 */
#include "pcupdater/link/ZentraComUsbRead.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace pcupdater {

using platform::ReadStatus;

ZentraComUsbRead::ZentraComUsbRead(const LinkOptions& options, LinkLog log)
    : options_(options), log_(std::move(log)), framer_(std::chrono::milliseconds(options.incompleteTimeoutMs)) {}

// The request comes before the wake, so that a thread roused from its read finds it set. The
// members may go once the thread has ended.
ZentraComUsbRead::~ZentraComUsbRead() {
    setExitCmd();
    if (auto p = port()) p->wake();
    wait();
    threadExit_.awaitExit();
    // Whoever still reads through this reader finishes before it goes.
    dataMutex.lock();
    dataMutex.unlock();
}

// Waits for a running read, then discards bytes of the old port so that they cannot be joined to
// those of the new one. dataMutex is taken before portMutex_, as in close(); the reverse order
// could deadlock.
void ZentraComUsbRead::setPort(std::shared_ptr<platform::UsbPort> port) {
    QMutexLocker data(&dataMutex);
    framer_.clear();
    QMutexLocker lock(&portMutex_);
    port_ = std::move(port);
}

bool ZentraComUsbRead::hasPort() const { return port() != nullptr; }

// Hands out a shared pointer, so the port object outlives its removal from port_ while a caller
// still uses it.
std::shared_ptr<platform::UsbPort> ZentraComUsbRead::port() const {
    QMutexLocker lock(&portMutex_);
    return port_;
}

bool ZentraComUsbRead::exitRequested() {
    QMutexLocker lock(&exitMutex);
    return exitRequested_;
}

// Only sets the flag, which background reads check; a thread waiting in the port notices it after
// wake() or when its wait ends.
void ZentraComUsbRead::setExitCmd() {
    log_(QStringLiteral("setExitCmd \r"));
    QMutexLocker lock(&exitMutex);
    exitRequested_ = true;
}

// One read: waits until the deadline at most. woken tells a read ended by
// wake() (a close or an exit request) from a time-out.
bool ZentraComUsbRead::readUntil(Clock::time_point deadline, bool& woken) {
    woken = false;
    timedOut_ = false;
    const auto p = port();
    if (!p) {
        lastReadOk_ = false;
        QMutexLocker lock(&errorMutex);
        readError_ = true;
        return false;
    }
    readCount_ = 0;
    // A deadline already past gives a wait of zero instead of a negative one.
    const auto wait = std::max<Clock::duration>(deadline - Clock::now(), Clock::duration::zero());
    const platform::ReadResult r = p->read(reinterpret_cast<std::uint8_t*>(readBuffer_.data()), readBuffer_.size(),
                                           std::chrono::duration_cast<std::chrono::milliseconds>(wait));
    bool failed = false;
    switch (r.status) {
    case ReadStatus::Data:
        log_(QStringLiteral("read complete and recevie data"));
        lastReadOk_ = true;
        readCount_ = static_cast<int>(r.count);
        break;
    case ReadStatus::TimedOut:
        log_(QStringLiteral("=======> USB - TimeOut <========"));
        lastReadOk_ = false;
        timedOut_ = true;
        break;
    // A wake is neither a time-out nor an error, so the caller has to look at woken to tell why
    // the read failed.
    case ReadStatus::Woken:
        lastReadOk_ = false;
        woken = true;
        break;
    case ReadStatus::HungUp:
    case ReadStatus::Failed:
        log_(QStringLiteral("Error in communications  %1").arg(r.error));
        lastReadOk_ = false;
        failed = true;
        break;
    }
    // Kept under its own mutex so that isError() can answer while a read holds dataMutex.
    QMutexLocker lock(&errorMutex);
    readError_ = failed;
    return lastReadOk_;
}

// A single raw read into readBuffer_ that bypasses the framer. A wake ends it with false and with
// neither time-out nor error set.
bool ZentraComUsbRead::readUsb() {
    QMutexLocker lock(&dataMutex);
    bool woken = false;
    return readUntil(Clock::now() + std::chrono::milliseconds(options_.readTimeoutMs), woken);
}

void ZentraComUsbRead::clearInput() {
    QMutexLocker lock(&dataMutex);
    framer_.clear();
    const auto p = port();
    if (!p) return;
    // Data goes into a scratch array and is dropped. The first read that brings none, for whatever
    // reason, ends the draining.
    std::array<std::uint8_t, kReadSize> scratch{};
    for (;;) {
        const platform::ReadResult r =
            p->read(scratch.data(), scratch.size(), std::chrono::milliseconds(options_.drainTimeoutMs));
        if (r.status != ReadStatus::Data) break;
    }
}

// Needs dataMutex held. The framer is left alone on purpose of continuity: bytes of a packet
// already begun still count for the next read.
void ZentraComUsbRead::resetResult() {
    packetValid_ = false;
    lastReadOk_ = false;
    {
        QMutexLocker lock(&errorMutex);
        readError_ = false;
    }
    {
        QMutexLocker lock(&exitMutex);
        exitRequested_ = false;
    }
    finished_ = false;
    readBuffer_.fill(0);
    packetSize_ = 0;
    readCount_ = 0;
}

bool ZentraComUsbRead::readOnePacket(bool backgroundThread) {
    packetValid_ = false;
    packetSize_ = 0;
    const auto readDeadline = Clock::now() + std::chrono::milliseconds(options_.readTimeoutMs);
    for (;;) {
        const auto now = Clock::now();
        // The framer is asked before the port. If one read brings two packets, the first is
        // returned and the second stays here, to be returned by the next call without a read.
        const linkwire::PacketFramer::Frame frame = framer_.next(now);
        switch (frame.outcome) {
        case linkwire::PacketFramer::Outcome::Packet:
            // Copied before the drop, which takes the bytes out of the framer.
            std::memcpy(packetBuffer_.data(), framer_.data(), frame.size);
            packetSize_ = static_cast<int>(frame.size);
            framer_.drop(frame.size, now);
            packetValid_ = true;
            lastReadOk_ = true;
            return true;
        case linkwire::PacketFramer::Outcome::BadLeadIn:
            log_(QStringLiteral("USB: no lead-in, %1 bytes skipped").arg(frame.size));
            framer_.drop(frame.size, now);
            continue;
        case linkwire::PacketFramer::Outcome::TooLong:
            log_(QStringLiteral("USB: payload length %1 above %2 refused")
                     .arg(linkwire::payloadLength(framer_.data()))
                     .arg(linkwire::kMaxPayload));
            framer_.drop(frame.size, now);
            continue;
        case linkwire::PacketFramer::Outcome::Expired:
            log_(QStringLiteral("USB: incomplete packet of %1 bytes dropped").arg(frame.size));
            framer_.drop(frame.size, now);
            continue;
        case linkwire::PacketFramer::Outcome::NeedMore: break;
        }
        // Checked after the framer, so a complete packet already held is still delivered despite
        // an exit request.
        if (backgroundThread && exitRequested()) return false;
        // A packet under way may take its own time-out to complete; past
        // the read's deadline nothing new is waited for.
        const bool underWay = !framer_.empty();
        if (!underWay && now >= readDeadline) {
            log_(QStringLiteral("=======> USB - TimeOut <========"));
            lastReadOk_ = false;
            timedOut_ = true;
            QMutexLocker lock(&errorMutex);
            readError_ = false;
            return false;
        }
        // With the deadline at 100 ms and an incomplete packet expiring at 130, the wait lasts
        // until 130. If it expires at 80, the wait still runs to 100, and the framer then reports
        // it as expired.
        const auto until = underWay ? std::max(readDeadline, framer_.expiresAt()) : readDeadline;
        bool woken = false;
        if (readUntil(until, woken)) {
            framer_.feed(readBuffer_.data(), static_cast<std::size_t>(readCount_), Clock::now());
            continue;
        }
        if (woken) {
            if (backgroundThread && exitRequested()) return false;
            // In a foreground read a wake is no reason to stop; the wait goes on towards the same
            // deadline.
            continue;
        }
        // A time-out that only ended the wait for an incomplete packet lets
        // the framer drop it; the read then ends at its own deadline.
        if (timedOut_ && underWay) {
            timedOut_ = false;
            continue;
        }
        return false;
    }
}

bool ZentraComUsbRead::receivePacket() {
    QMutexLocker lock(&dataMutex);
    // The packet read by run() is still in packetBuffer_. It is handed out once and before
    // resetResult, which would clear its size and valid mark.
    if (backgroundPacket_) {
        backgroundPacket_ = false;
        return true;
    }
    resetResult();
    return readOnePacket(false);
}

bool ZentraComUsbRead::waitForInput(int ms) {
    // Only tried, so that a running read does not block the caller; in that case the port alone
    // decides. Bytes the framer would skip or drop also count as input, since a read has to deal
    // with them.
    if (dataMutex.try_lock()) {
        const bool held =
            backgroundPacket_ || framer_.next(Clock::now()).outcome != linkwire::PacketFramer::Outcome::NeedMore;
        dataMutex.unlock();
        if (held) return true;
    }
    const auto p = port();
    if (!p) {
        // Without a port the time is slept away, so a caller polling in a loop does not spin.
        QThread::msleep(static_cast<unsigned long>(ms));
        return false;
    }
    return p->waitReadable(std::chrono::milliseconds(ms)).status == ReadStatus::Data;
}

bool ZentraComUsbRead::isPacketValid() {
    // A read in progress holds the mutex, so false can also mean that the result is not settled
    // yet.
    if (!dataMutex.try_lock()) return false;
    const bool valid = packetValid_;
    dataMutex.unlock();
    return valid;
}

bool ZentraComUsbRead::isTimeout() {
    if (!dataMutex.try_lock()) return false;
    const bool t = timedOut_;
    dataMutex.unlock();
    return t;
}

bool ZentraComUsbRead::isError() {
    if (!errorMutex.try_lock()) return false;
    const bool e = readError_;
    errorMutex.unlock();
    return e;
}

void ZentraComUsbRead::clearTimedOut() { timedOut_ = false; }

// Exit request and wake come before dataMutex is taken, as the reading thread holds it until its
// read ends. The port is closed under that lock, when no read through this reader is using it. A
// background packet not yet fetched is discarded.
void ZentraComUsbRead::close() {
    setExitCmd();
    const auto p = port();
    if (p) p->wake();
    QMutexLocker data(&dataMutex);
    packetValid_ = false;
    lastReadOk_ = false;
    {
        QMutexLocker lock(&errorMutex);
        readError_ = false;
    }
    timedOut_ = false;
    readCount_ = 0;
    backgroundPacket_ = false;
    framer_.clear();
    if (p) p->close();
    QMutexLocker lock(&portMutex_);
    port_.reset();
}

// Reads one packet and ends; it is not a loop. dataMutex is held throughout, so receivePacket
// waits for the result, and backgroundPacket_ tells it whether a packet is ready.
void ZentraComUsbRead::run() {
    threadExit_.begin();
    QMutexLocker lock(&dataMutex);
    resetResult();
    backgroundPacket_ = readOnePacket(true);
    // Under the lock, which the destructor takes after its wait().
    finished_ = true;
}

}  // namespace pcupdater
