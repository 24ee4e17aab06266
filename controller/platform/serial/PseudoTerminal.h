#pragma once
// The far end of a serial port for tests and tools: a pseudo-terminal whose
// slave path is handed to the port layer in place of a real device, while
// the test reads and writes the master side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plinth::serialline {

class PseudoTerminal {
public:
    PseudoTerminal();  // check ok(); the slave starts in raw mode
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& path() const { return path_; }  // the device a port opens
    int masterFd() const { return master_; }

    // Writes every byte (waiting while the line is full); false on an error
    // or after hangUp().
    bool send(const std::uint8_t* bytes, std::size_t count);
    bool send(const std::vector<std::uint8_t>& bytes) { return send(bytes.data(), bytes.size()); }
    bool send(const std::string& text);
    // Reads up to count bytes, waiting at most timeoutMs for all of them.
    std::vector<std::uint8_t> receive(std::size_t count, int timeoutMs);
    // What one read brings within timeoutMs, at most max bytes; empty on time-out.
    std::vector<std::uint8_t> receiveSome(std::size_t max, int timeoutMs);
    // Everything that arrives until the line stays quiet for quietMs.
    std::vector<std::uint8_t> drain(int quietMs);

    // Pulls the cable: closes both sides, so the port's tty hangs up and
    // the path goes away.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between opens
    std::string path_;
};

}  // namespace plinth::serialline
