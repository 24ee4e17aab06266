#pragma once
// The PC tool's reader of the device's answers. It owns the input side of
// the USB port and turns what the port delivers (at most 256 bytes per
// read) into whole link packets through the shared stream framer: bytes
// that follow a packet stay for the next one, a piece shorter than a header
// waits for the rest, a header without the lead-in is skipped up to the
// next lead-in, a length above the link's limit is refused before anything
// is allocated, and a packet that stays incomplete for 2 s is dropped.
//
// Two threads read through one reader: the link thread (its receive step)
// and, after a read time-out, the reader's own thread for one background
// read. Every read of the port and every change of the result happens
// under dataMutex; the status queries only try the lock.
#include "linkwire/PacketFramer.h"
#include "threadexit/ThreadExit.h"

#include <QThread>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "pcupdater/link/LinkOptions.h"
#include "pcupdater/platform/UsbPort.h"

namespace pcupdater {

class ZentraComUsbRead : public QThread {
    Q_OBJECT

public:
    static constexpr int kReadSize = 256;
    static constexpr int kPacketBufferSize = 8003;

    explicit ZentraComUsbRead(const LinkOptions& options = LinkOptions(), LinkLog log = debugOutputLog());
    // Stops its thread and waits for it; never deletes itself while its
    // lock is held.
    ~ZentraComUsbRead() override;

    // The input side of the opened port (readHandle); null: none.
    void setPort(std::shared_ptr<platform::UsbPort> port);
    bool hasPort() const;

    // One read of at most 256 bytes within the read time-out; also sets
    // timedOut, lastReadOk, readError and readCount.
    bool readUsb();
    // Reads and drops pending input (and what the framer holds) until a
    // read brings nothing; flags and counts stay. Takes dataMutex, so it
    // never runs while another thread reads.
    void clearInput();
    void resetResult();

    // The link's receive step: one packet under dataMutex. A packet that
    // the background read has already assembled is taken as it is.
    bool receivePacket();
    // Waits up to ms until input is waiting (or a packet is already held).
    bool waitForInput(int ms);

    bool isPacketValid();
    bool isTimeout();
    bool isError();
    bool lastReadOk() const { return lastReadOk_.load(); }
    void clearTimedOut();
    const char* packetData() const { return packetBuffer_.data(); }
    int packetSize() const { return packetSize_; }

    void setExitCmd();
    // Asks the thread to stop, closes the port (waking a read in progress
    // first) and clears the flags.
    void close();

protected:
    void run() override;

private:
    using Clock = linkwire::PacketFramer::Clock;

    // With dataMutex held.
    bool readOnePacket(bool backgroundThread);
    bool readUntil(Clock::time_point deadline, bool& woken);
    bool exitRequested();
    std::shared_ptr<platform::UsbPort> port() const;

    const LinkOptions options_;
    LinkLog log_;

    mutable std::mutex portMutex_;  // guards the pointer below, not the port
    std::shared_ptr<platform::UsbPort> port_;

    // The standard library's locks, which the thread sanitizer sees.
    std::mutex dataMutex;
    std::mutex errorMutex;
    std::mutex exitMutex;
    bool exitRequested_ = false;
    std::atomic<bool> finished_{false};
    // Qt's own end of the thread comes after run(): the destructor waits
    // for the thread's real exit before this object goes.
    ThreadExit threadExit_;
    std::atomic<bool> timedOut_{false};
    std::atomic<bool> packetValid_{false};
    std::atomic<bool> lastReadOk_{false};
    bool readError_ = false;
    // A packet the background read assembled that the link has not taken.
    bool backgroundPacket_ = false;

    std::array<char, kReadSize> readBuffer_{};
    int readCount_ = 0;
    std::array<char, kPacketBufferSize> packetBuffer_{};
    int packetSize_ = 0;
    linkwire::PacketFramer framer_;
};

}  // namespace pcupdater
