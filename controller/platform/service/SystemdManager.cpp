#include <sys/stat.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plinth/platform/service/ServiceManager.h"

namespace plinth::platform {
namespace {

class SystemdManager final : public ServiceManager {
public:
    SystemdManager() {
        std::uint64_t usec = 0;
        // Read once: WATCHDOG_PID names this process only, not a child.
        if (sd_watchdog_enabled(0, &usec) > 0) interval_ = std::chrono::microseconds(usec);
    }

    void notify(const std::string& assignments) override {
        // Nothing to tell where no manager listens; a lost notification
        // changes nothing of the device's work, so its result is not acted on.
        sd_notify(0, assignments.c_str());
    }

    std::chrono::microseconds watchdogInterval() const override { return interval_; }

private:
    std::chrono::microseconds interval_{0};
};

}  // namespace

std::unique_ptr<ServiceManager> makeSystemdManager() { return std::make_unique<SystemdManager>(); }

bool stderrIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (stream == nullptr || *stream == '\0') return false;
    char* end = nullptr;
    const unsigned long long device = std::strtoull(stream, &end, 10);
    if (end == stream || *end != ':') return false;
    const char* inodeText = end + 1;
    const unsigned long long inode = std::strtoull(inodeText, &end, 10);
    if (end == inodeText || *end != '\0') return false;
    struct stat status {};
    if (fstat(STDERR_FILENO, &status) != 0) return false;
    return static_cast<unsigned long long>(status.st_dev) == device &&
           static_cast<unsigned long long>(status.st_ino) == inode;
}

}  // namespace plinth::platform
