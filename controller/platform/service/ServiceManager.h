#pragma once
// What PLINTH tells the service manager that started it (systemd, through
// sd_notify): ready, a status text, the watchdog's keep-alive, stopping. A
// manager that did not ask (NOTIFY_SOCKET unset, as in the demo) hears
// nothing and changes nothing.
#include <chrono>
#include <memory>
#include <string>

namespace plinth::platform {

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // One notification of newline-separated "KEY=value" assignments
    // ("READY=1", "STATUS=...", "WATCHDOG=1").
    virtual void notify(const std::string& assignments) = 0;
    // How often the manager expects WATCHDOG=1 at the latest; zero where it
    // watches nothing.
    virtual std::chrono::microseconds watchdogInterval() const = 0;
};

// systemd's own: sd_notify to NOTIFY_SOCKET, the watchdog as
// sd_watchdog_enabled reads WATCHDOG_USEC and WATCHDOG_PID.
std::unique_ptr<ServiceManager> makeSystemdManager();

// Whether standard error is the journal's stream (JOURNAL_STREAM names its
// device and inode), where each line may carry its level for journald.
bool stderrIsJournal();

}  // namespace plinth::platform
