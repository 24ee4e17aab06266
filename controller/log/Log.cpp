#include "plinth/log/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace plinth {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}

void writeStderr(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
        out.push_back(line[i]);
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}
}  // namespace

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (sinkSlot())
        sinkSlot()(line);
    else
        writeStderr(line);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace plinth
