#pragma once
// Collects every controller log line while it lives, with the level its
// writer gave it, so a test can compare the exact texts and levels. Safe
// against lines logged from other threads.
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "plinth/log/Log.h"

namespace plinth {
// A level as a test's failure shows it.
inline void PrintTo(LogLevel level, std::ostream* os) {
    *os << (level == LogLevel::Error     ? "Error"
            : level == LogLevel::Warning ? "Warning"
                                         : "Info")
        << " (" << static_cast<int>(level) << ")";
}
}  // namespace plinth

namespace plinth::test {

struct LoggedLine {
    LogLevel level;
    std::string text;  // with its "\r\n"
};

class LogCapture {
public:
    LogCapture() {
        setLogSink([this](LogLevel level, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({level, line});
        });
    }
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> texts;
        for (const LoggedLine& line : lines_) texts.push_back(line.text);
        return texts;
    }
    std::vector<LoggedLine> leveledLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The level of the first line that holds part; nothing when none does.
    std::optional<LogLevel> levelOfLineWith(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const LoggedLine& line : lines_)
            if (line.text.find(part) != std::string::npos) return line.level;
        return std::nullopt;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<LoggedLine> lines_;
};

}  // namespace plinth::test
