#pragma once
// Runs tmcl-sim as a child process for tests and benchmarks: starts it with
// its frame log in a private temporary folder, learns the terminal it
// serves, sends it option lines and reads back the frames it received.
#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tmclsim {

using LoggedFrame = std::array<std::uint8_t, 9>;

class TmclSimProcess {
public:
    explicit TmclSimProcess(const std::vector<std::string>& options = {});
    ~TmclSimProcess();  // closes its input, then SIGTERM, and waits for it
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

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string folder_;
    std::string logPath_;
    std::string devicePath_;
    std::string buffered_;
};

}  // namespace tmclsim
