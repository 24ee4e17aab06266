#pragma once
// The real backend of the USB port: the tty of the device's USB serial
// function (/dev/ttyACM*), or any tty such as a pseudo-terminal.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "pcupdater/platform/UsbPort.h"

namespace pcupdater::platform {

class TtyUsbPort : public UsbPort {
public:
    // Opens the tty for reading and writing, not as the controlling
    // terminal, claims it exclusively (TIOCEXCL) and makes it raw: 38400
    // baud, 8N1, no flow control of either kind (the lead-in byte 0x1A is
    // ^Z and 0x11/0x13 are XON/XOFF, so the line must pass every byte).
    // Null with error set to errno when that fails.
    static std::unique_ptr<TtyUsbPort> open(const std::string& path, int& error);

    ~TtyUsbPort() override;
    TtyUsbPort(const TtyUsbPort&) = delete;
    TtyUsbPort& operator=(const TtyUsbPort&) = delete;

    const std::string& path() const override { return path_; }
    bool isOpen() const override;
    ReadResult read(std::uint8_t* buffer, std::size_t max, std::chrono::milliseconds timeout) override;
    ReadResult waitReadable(std::chrono::milliseconds timeout) override;
    std::size_t write(const std::uint8_t* bytes, std::size_t count, std::chrono::milliseconds timeout,
                      int& error) override;
    void wake() override;
    void close() override;

private:
    TtyUsbPort(std::string path, int fd, int wakeFd);

    // A use of the descriptor; close() waits until none is left.
    bool enter();
    void leave();
    ReadResult waitInput(std::chrono::steady_clock::time_point deadline);

    const std::string path_;
    int fd_;
    int wakeFd_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    int users_ = 0;
    bool closing_ = false;
};

}  // namespace pcupdater::platform
