#include "TmclSimProcess.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tmclsim {

std::string TmclSimProcess::binaryPath() {
    if (const char* p = std::getenv("TMCL_SIM"); p && *p) return p;
    return TMCL_SIM_BINARY;
}

TmclSimProcess::TmclSimProcess(const std::vector<std::string>& options) {
    if (folder_.path().empty()) return;
    logPath_ = folder_.file("frames.log");
    testsupport::ChildProcess::Options run;
    run.argv = {binaryPath(), "--exit-on-eof", "--log=" + logPath_};
    run.argv.insert(run.argv.end(), options.begin(), options.end());
    run.pipeInput = true;
    run.pipeOutput = true;
    run.ownSession = true;
    if (!child_.start(run)) return;
    devicePath_ = readLine(10000);
}

TmclSimProcess::~TmclSimProcess() { child_.closeInput(); }

std::string TmclSimProcess::readLine(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return "";
        pollfd p{child_.output(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(child_.output(), chunk, sizeof chunk);
        if (n == 0) return "";
        if (n > 0) buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool TmclSimProcess::command(const std::string& option) {
    if (child_.input() < 0) return false;
    const std::string line = option + "\n";
    if (::write(child_.input(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
    return readLine(10000) == "ok";
}

std::vector<std::string> TmclSimProcess::logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<LoggedFrame> TmclSimProcess::requests() const {
    std::vector<LoggedFrame> frames;
    for (const std::string& line : logLines()) {
        if (line.rfind("rx ", 0) != 0) continue;
        std::istringstream hex(line.substr(3));
        LoggedFrame f{};
        std::size_t i = 0;
        for (unsigned byte; i < f.size() && (hex >> std::hex >> byte); ++i) f[i] = static_cast<std::uint8_t>(byte);
        if (i == f.size()) frames.push_back(f);
    }
    return frames;
}

}  // namespace tmclsim
