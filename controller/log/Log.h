#pragma once
// The controller's log: every line the system writes ("[PLINTH] ...\r\n").
// Lines go to stderr; tests install a sink to see the exact text.
#include <functional>
#include <string>
#include <string_view>

#include "plinth/log/LogLevel.h"

namespace plinth {

// printf-style; the format carries its own "[PLINTH] " prefix and "\r\n"
// ending, exactly as the system's lines are worded.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, with the line's level for the journal chosen by its writer.
void logLine(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every formatted line unchanged (with its "\r\n"). An empty sink
// restores the default: stderr, with "\r\n" written as "\n".
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// Where stderr is the journal's stream: each line written there begins with
// its level (LogLevel.h) as journald reads it ("<3>[PLINTH] ..."). Off by
// default, as on a terminal or in the demo's log, where lines stay as they are.
void setJournalLevels(bool on);

// The text exactly as the default sink writes it to stderr now: each line
// with its level where levels are on, "\r\n" as "\n". For a line that is
// written where the log cannot be called (a handler that ends the process),
// made beforehand.
std::string stderrForm(const std::string& text);
std::string stderrForm(LogLevel level, const std::string& text);

}  // namespace plinth
