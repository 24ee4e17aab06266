#include "plinth/log/Log.h"

#include <atomic>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "plinth/log/LogLevel.h"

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

std::atomic<bool>& journalLevels() {
    static std::atomic<bool> on{false};
    return on;
}

// Each line of the text as it is, "\r\n" written as "\n"; for the journal,
// each line begins with its level ("<3>"), which journald takes off, and a
// blank line (a banner's spacing) is left out: journald would keep it as an
// entry with no text, shown as a bare timestamp and name.
std::string formForStderr(const std::string& text, LogLevel level) {
    const bool levels = journalLevels();
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + begin, end - begin);
        std::string_view body = line;
        if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        if (levels && body.empty()) {
            begin = end;
            continue;
        }
        if (levels) out += "<" + std::to_string(static_cast<int>(level)) + ">";
        out.append(body.data(), body.size());
        if (end > begin && text[end - 1] == '\n')
            out.push_back('\n');
        else if (body.size() < line.size())
            out.push_back('\r');  // a lone "\r" at the very end stays
        begin = end;
    }
    return out;
}

void writeStderr(const std::string& text, LogLevel level) {
    const std::string out = formForStderr(text, level);
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}
}  // namespace

std::string stderrForm(LogLevel level, const std::string& text) { return formForStderr(text, level); }

namespace {
void writeLine(LogLevel level, const char* format, va_list args) {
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

    std::lock_guard<std::mutex> lock(logMutex());
    if (sinkSlot())
        sinkSlot()(level, line);
    else
        writeStderr(line, level);
}
}  // namespace

void logLine(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(level, format, args);
    va_end(args);
}

void setJournalLevels(bool on) { journalLevels() = on; }

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace plinth
