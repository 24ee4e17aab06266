/*
 * Brings up the end-to-end setup and watches the transfer client through its standard output. The
 * rig starts PLINTH first, then runs the client against PLINTH's transfer port and waits for it to
 * print "ready". A reader thread splits the client's output into lines, and callers wait on that
 * list under one mutex and condition variable.
 */
#include "EndToEndRig.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace updatertest {

std::string TransferClientProcess::binaryPath() {
    if (const char* p = std::getenv("TRANSFER_CLIENT"); p && *p) return p;
    return TRANSFER_CLIENT_BINARY;
}

TransferClientProcess::TransferClientProcess(std::uint16_t port, const std::string& storeFolder,
                                             const std::string& deviceInfo,
                                             const std::vector<std::string>& extraArguments) {
    testsupport::ChildProcess::Options run;
    run.argv = {binaryPath(), "--port", std::to_string(port), "--store", storeFolder, "--exit-on-eof"};
    if (!deviceInfo.empty()) run.argv.insert(run.argv.end(), {"--devinfo", deviceInfo});
    run.argv.insert(run.argv.end(), extraArguments.begin(), extraArguments.end());
    run.pipeInput = true;
    run.pipeOutput = true;
    started_ = child_.start(run);
    if (started_) reader_ = std::thread([this] { collect(); });
}

TransferClientProcess::~TransferClientProcess() {
    // The child runs with --exit-on-eof, so closing its input comes first and lets it end by
    // itself. The join comes last because collect() returns on end of file or an error, which the
    // child's exit brings about. If the start failed there is no thread to join.
    child_.closeInput();
    child_.stop(SIGTERM, 5000);
    if (reader_.joinable()) reader_.join();
}

void TransferClientProcess::collect() {
    std::string buffered;
    char chunk[4096];
    for (;;) {
        pollfd p{child_.output(), POLLIN, 0};
        if (::poll(&p, 1, 200) < 0) return;
        // A poll that times out after 200 ms leaves revents at 0 and goes round again. POLLHUP
        // goes on to read, which drains what is left and then returns 0.
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(child_.output(), chunk, sizeof chunk);
        if (n <= 0) return;
        buffered.append(chunk, static_cast<std::size_t>(n));
        std::lock_guard<std::mutex> lock(mutex_);
        // Only whole lines are published; a tail stays buffered for the next read. "rea" followed
        // by "dy\n" gives the single line "ready".
        for (auto nl = buffered.find('\n'); nl != std::string::npos; nl = buffered.find('\n')) {
            lines_.push_back(buffered.substr(0, nl));
            buffered.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
}

bool TransferClientProcess::waitForLine(const std::string& line, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The whole list is searched, so a line that came before the call counts too.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const std::string& l : lines_)
            if (l == line) return true;
        return false;
    });
}

std::vector<std::string> TransferClientProcess::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

EndToEndRig::EndToEndRig() {
    plinthtest::RigOptions options;
    options.usbPath = cable_.secondPath();
    plinth_ = std::make_unique<plinthtest::PlinthRig>(options);
}

bool EndToEndRig::start() {
    if (!cable_.ok() || !plinth_->start()) return false;
    client_ = std::make_unique<TransferClientProcess>(plinth_->transferPort(), store_.path());
    return client_->started() && client_->waitForLine("ready");
}

}  // namespace updatertest
