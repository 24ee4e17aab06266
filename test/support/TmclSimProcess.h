#pragma once
// Runs tmcl-sim as a child process for tests and benchmarks: starts it with
// its frame log in a private temporary folder, learns the terminal it
// serves, sends it option lines and reads back the frames it received.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace tmclsim {

using LoggedFrame = std::array<std::uint8_t, 9>;

// The request frame a controller sends to a module (1 unless another is
// named): address, instruction, type, motor, the value big-endian, and the
// checksum.
inline LoggedFrame tmclFrame(std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value,
                             std::uint8_t address = 1) {
    const auto v = static_cast<std::uint32_t>(value);
    LoggedFrame f{address,
                  instruction,
                  type,
                  motor,
                  std::uint8_t(v >> 24),
                  std::uint8_t(v >> 16),
                  std::uint8_t(v >> 8),
                  std::uint8_t(v),
                  0};
    unsigned sum = 0;
    for (int i = 0; i < 8; ++i) sum += f[static_cast<std::size_t>(i)];
    f[8] = static_cast<std::uint8_t>(sum);
    return f;
}

class TmclSimProcess {
public:
    explicit TmclSimProcess(const std::vector<std::string>& options = {});
    ~TmclSimProcess();  // closes its input, then SIGTERM, and waits for it (the child's own rule)
    TmclSimProcess(const TmclSimProcess&) = delete;
    TmclSimProcess& operator=(const TmclSimProcess&) = delete;

    bool ok() const { return !devicePath_.empty(); }
    const std::string& devicePath() const { return devicePath_; }
    const std::string& logPath() const { return logPath_; }

    // One option line (e.g. "--fault=silence"), applied before this returns.
    bool command(const std::string& option);
    // Every request frame received so far ("rx" lines of the log), in order.
    std::vector<LoggedFrame> requests() const;
    std::vector<std::string> logLines() const;

    static std::string binaryPath();  // $TMCL_SIM, else the one built with this tree

private:
    std::string readLine(int timeoutMs);

    testsupport::TempDir folder_{"tmcl-sim"};
    testsupport::ChildProcess child_;
    std::string logPath_;
    std::string devicePath_;
    std::string buffered_;
};

}  // namespace tmclsim
