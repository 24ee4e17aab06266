/*
 * Logs each distinct line once, by remembering its exact text.
 */
#include "plinth/platform/display/ToldOnce.h"

#include "plinth/log/Log.h"

namespace plinth::platform {

ToldOnce& ToldOnce::ofProcess() {
    static ToldOnce& told = *new ToldOnce;
    return told;
}

void ToldOnce::log(LogLevel level, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!told_.insert(line).second) return;
    }
    // Written after the lock is released, so slow logging blocks no other caller.
    logLine(level, "%s", line.c_str());
}

}  // namespace plinth::platform
