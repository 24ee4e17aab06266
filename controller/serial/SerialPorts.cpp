/*
 * Opens, closes, reads and writes serial lines through the serialline calls, turning failures into
 * small negative codes. Opening a port records its timeouts in a table keyed by descriptor, timed
 * reads and writes look them up there to work out their time budget, and closing removes the
 * entry. One mutex guards the table and is held only around the table access, not while bytes
 * move.
 */
#include "plinth/serial/SerialPorts.h"

#include <cstring>
#include <map>
#include <mutex>

#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/platform/serial/SerialLine.h"

namespace plinth {
namespace {

// How long reads and writes of one port may take. The console and the USB
// link give up on a silent peer; the motor port waits for whole replies but
// never longer than a module could take to answer.
struct PortTimeouts {
    int readIntervalMs;
    int readPerByteMs;
    int readConstantMs;
    int writePerByteMs;
    int writeConstantMs;
};

// A budget is the per-byte time multiplied by the count, plus the constant: ten bytes on the link
// get 10 * 10 + 100 = 200 ms, while the motor port gets 500 ms whatever the count.
constexpr PortTimeouts kLinkTimeouts{250, 10, 100, 10, 100};
constexpr PortTimeouts kMotorTimeouts{0, 0, kMotorReplyTimeoutMs, 0, kMotorReplyTimeoutMs};

std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}
std::map<int, PortTimeouts>& timeoutTable() {
    static std::map<int, PortTimeouts> table;
    return table;
}

PortTimeouts timeoutsOf(ComHandle handle) {
    std::lock_guard<std::mutex> lock(tableMutex());
    const auto it = timeoutTable().find(handle);
    return it != timeoutTable().end() ? it->second : kLinkTimeouts;
}

int openPort(ComHandle& handle, const std::string& devicePath, unsigned baud, const PortTimeouts& timeouts) {
    // Cleared first, so that a failed open leaves the caller with kNoPort.
    handle = kNoPort;
    int error = 0;
    const int fd = serialline::openExclusive(devicePath, error);
    // The code alone names neither the port nor the cause: a second line
    // says both (error is the errno of the call that failed).
    if (fd < 0) {
        logLine(LogLevel::Error, "[PLINTH] Could not open the COM-Port (0x%X)\r\n", static_cast<unsigned>(error));
        logLine(LogLevel::Error, "[PLINTH] Could not open >%s<: %s\r\n", quotedPath(devicePath).c_str(),
                std::strerror(error));
        return -1;
    }
    switch (serialline::configureRaw(fd, baud, error)) {
    case serialline::ConfigureResult::Done: break;
    case serialline::ConfigureResult::ReadFailed: serialline::closeLine(fd, error); return -2;
    case serialline::ConfigureResult::ApplyFailed:
        logLine(LogLevel::Error, "[PLINTH] SetCommState failed (0x%X)\r\n", static_cast<unsigned>(error));
        serialline::closeLine(fd, error);
        return -2;
    }
    {
        // Stored before the handle is given out; an entry left under the same descriptor number is
        // replaced.
        std::lock_guard<std::mutex> lock(tableMutex());
        timeoutTable()[fd] = timeouts;
    }
    handle = fd;
    return 0;
}

}  // namespace

int openComPort(ComHandle& handle, const std::string& devicePath) {
    return openPort(handle, devicePath, 38400, kLinkTimeouts);
}

int openMotorComPort(ComHandle& handle, const std::string& devicePath) {
    return openPort(handle, devicePath, 9600, kMotorTimeouts);
}

int closeComPort(ComHandle& handle) {
    if (handle < 0) {
        handle = kNoPort;
        return 0;
    }
    {
        // The entry goes before the descriptor is closed: once closed, its number can be given to
        // a port another thread opens, and a later erase would remove that port's timeouts.
        std::lock_guard<std::mutex> lock(tableMutex());
        timeoutTable().erase(handle);
    }
    int error = 0;
    const bool closed = serialline::closeLine(handle, error);
    // Cleared even when the close failed, so that the caller does not close the same number twice.
    handle = kNoPort;
    return closed ? 0 : -7;
}

int comBytesQueued(ComHandle handle) {
    if (handle < 0) return 0;
    const int queued = serialline::bytesQueued(handle);
    return queued > 0 ? queued : 0;
}

int purgeComPort(ComHandle handle) {
    int error = 0;
    if (handle < 0 || !serialline::discardQueues(handle, error)) return -6;
    return 0;
}

int writeComPort(ComHandle handle, const std::uint8_t* bytes, std::uint16_t count) {
    if (handle < 0) return -5;
    if (count == 0) return 0;
    const PortTimeouts t = timeoutsOf(handle);
    bool failed = false;
    serialline::writeBounded(handle, bytes, count, t.writePerByteMs * count + t.writeConstantMs, failed);
    // A write that ran out of time is not reported, only one that failed.
    return failed ? -5 : 0;
}

int readComPort(ComHandle handle, std::uint8_t* buffer, std::uint16_t count) {
    std::size_t received = 0;
    return readComPort(handle, buffer, count, received);
}

int readComPort(ComHandle handle, std::uint8_t* buffer, std::uint16_t count, std::size_t& received) {
    received = 0;
    if (handle < 0) return -4;
    std::size_t wanted = count;
    if (wanted == 0) {
        wanted = static_cast<std::size_t>(comBytesQueued(handle));
        // The cap keeps the total below within an int: at most 65535 * 10 + 100 = 655450 ms.
        if (wanted > 0xFFFF) wanted = 0xFFFF;
        if (wanted == 0) return 0;
    }
    const PortTimeouts t = timeoutsOf(handle);
    bool failed = false;
    const int total = t.readPerByteMs * static_cast<int>(wanted) + t.readConstantMs;
    received = serialline::readBounded(handle, buffer, wanted, total, t.readIntervalMs, failed);
    return (!failed && received == wanted) ? 0 : -4;
}

int readComPortQueued(ComHandle handle, std::uint8_t* buffer, std::uint16_t count) {
    if (handle < 0) return -4;
    // Here a count of 0 reads nothing, unlike in readComPort, where it asks for the queued bytes.
    if (count == 0) return 0;
    const long n = serialline::readQueued(handle, buffer, count);
    return n < 0 ? -4 : static_cast<int>(n);
}

// The purge result is dropped: a negative handle makes the write report -5 by itself, and a failed
// purge does not hold the write back.
int comWrite(ComHandle handle, const std::uint8_t* bytes, std::uint16_t count) {
    purgeComPort(handle);
    return writeComPort(handle, bytes, count);
}

}  // namespace plinth
