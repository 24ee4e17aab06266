#pragma once
// The test backend of the USB port: a pseudo-terminal whose slave path
// stands in for the device's tty (given to the tool as usb/device), while
// whoever plays the device reads and writes the master side.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcupdater::platform {

class PseudoTerminalEnd {
public:
    PseudoTerminalEnd();  // check ok(); the slave starts raw
    ~PseudoTerminalEnd();
    PseudoTerminalEnd(const PseudoTerminalEnd&) = delete;
    PseudoTerminalEnd& operator=(const PseudoTerminalEnd&) = delete;

    bool ok() const { return master_ >= 0; }
    // The tty the tool opens.
    const std::string& path() const { return path_; }
    int masterFd() const { return master_; }

    // Writes every byte (waiting while the line is full); false on an error.
    bool send(const std::uint8_t* bytes, std::size_t count);
    bool send(const std::vector<std::uint8_t>& bytes) { return send(bytes.data(), bytes.size()); }
    // Reads what arrives within timeout, at most max bytes; empty on time-out.
    std::vector<std::uint8_t> receive(std::size_t max, std::chrono::milliseconds timeout);

    // Pulls the cable: closes both sides, so the tool's tty hangs up and
    // the path goes away.
    void hangUp();

private:
    int master_ = -1;
    // Held open so that the master never sees a hang-up while the tool has
    // closed its side between two opens.
    int slave_ = -1;
    std::string path_;
};

}  // namespace pcupdater::platform
