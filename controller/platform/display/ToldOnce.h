#pragma once
// A line that the display's start may meet at every try of a wait (a
// library's complaint, a probe that cannot be run) reaches the log once.
#include <mutex>
#include <set>
#include <string>

#include "plinth/log/LogLevel.h"

namespace plinth::platform {

class ToldOnce {
public:
    // The process's one, never destroyed: a start's watch, or a library's
    // log handler (which takes no state of its own), may still write as
    // the process ends.
    static ToldOnce& ofProcess();

    // From any thread; line as logLine writes it ("[PLINTH] ...\r\n").
    void log(LogLevel level, const std::string& line);

private:
    ToldOnce() = default;
    std::mutex mutex_;
    std::set<std::string> told_;  // guarded by mutex_
};

}  // namespace plinth::platform
