#pragma once
// The device's USB serial function as the PC tool sees it: one open line
// that serves as both pipes. Reads wait through poll against a deadline; a
// read blocked in one thread can be woken from another, and close() is safe
// while another thread reads or writes (it wakes them and waits for them).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pcupdater::platform {

enum class ReadStatus {
    Data,      // count bytes were read
    TimedOut,  // nothing came within the time
    Woken,     // wake() ended the wait
    HungUp,    // the other end has gone (EIO, hang-up, end of file)
    Failed,    // any other error, or the port is closed
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::size_t count = 0;
    int error = 0;  // errno of a failure, else 0
};

class UsbPort {
public:
    virtual ~UsbPort() = default;

    virtual const std::string& path() const = 0;
    virtual bool isOpen() const = 0;

    // Waits up to timeout for input and reads what is there, at most max
    // bytes.
    virtual ReadResult read(std::uint8_t* buffer, std::size_t max, std::chrono::milliseconds timeout) = 0;
    // Waits up to timeout until input is there; the status says why it
    // returned (Data: bytes wait to be read; count stays 0).
    virtual ReadResult waitReadable(std::chrono::milliseconds timeout) = 0;
    // Writes the whole buffer within timeout; the bytes written (fewer on
    // an error or when time ran out, error then holds errno or ETIMEDOUT).
    virtual std::size_t write(const std::uint8_t* bytes, std::size_t count, std::chrono::milliseconds timeout,
                              int& error) = 0;
    // Ends a wait of read() or waitReadable() in progress, or else the next
    // one, with Woken.
    virtual void wake() = 0;
    // Closes the line; later calls fail. Idempotent.
    virtual void close() = 0;
};

}  // namespace pcupdater::platform
