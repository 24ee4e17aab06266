#include "plinth/platform/display/ThreadActivity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace plinth::platform {
namespace {

// The number after "name:" at the start of a line of the status text; 0
// where there is none.
std::uint64_t fieldNumber(std::string_view text, std::string_view name) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (line.substr(0, name.size()) == name)
            return std::strtoull(std::string(line.substr(name.size())).c_str(), nullptr, 10);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return 0;
}

}  // namespace

ThreadActivity::ThreadActivity() : status_(::open("/proc/thread-self/status", O_RDONLY | O_CLOEXEC)) {
    lastSwitches_ = sample().switches;
}

ThreadActivity::~ThreadActivity() {
    if (status_ >= 0) ::close(status_);
}

ThreadActivity::Sample ThreadActivity::sample() const {
    Sample s;
    if (status_ < 0) return s;
    // Read again from its start: the kernel writes the text anew.
    char buffer[4096];
    std::size_t length = 0;
    for (;;) {
        const ssize_t n = ::pread(status_, buffer + length, sizeof buffer - 1 - length, static_cast<off_t>(length));
        if (n > 0) {
            length += static_cast<std::size_t>(n);
            if (length < sizeof buffer - 1) continue;
        }
        if (n < 0) return s;
        break;
    }
    const std::string_view text(buffer, length);
    const std::size_t state = text.find("\nState:\t");
    if (state == std::string_view::npos) return s;
    s.running = text.substr(state + 8, 1) == "R";
    s.switches = fieldNumber(text, "voluntary_ctxt_switches:") + fieldNumber(text, "nonvoluntary_ctxt_switches:");
    s.read = true;
    return s;
}

bool ThreadActivity::ranSinceLastLook() {
    const Sample now = sample();
    if (!now.read) return false;
    const bool ran = now.running || now.switches != lastSwitches_;
    lastSwitches_ = now.switches;
    return ran;
}

}  // namespace plinth::platform
