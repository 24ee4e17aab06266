#pragma once
// The controller's log: every line the system writes ("[PLINTH] ...\r\n").
// Lines go to stderr; tests install a sink to see the exact text.
#include <functional>
#include <string>
#include <string_view>

#include "plinth/log/LogLevel.h"

namespace plinth {

// printf-style; the format carries its own "[PLINTH] " prefix and "\r\n"
// ending, exactly as the system's lines are worded. The level is the
// writer's: it knows whether what happened is a fault, a warning or an
// ordinary event; the words decide nothing.
void logLine(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every formatted line unchanged (with its "\r\n") and its level.
// An empty sink restores the default: stderr, with "\r\n" written as "\n".
using LogSink = std::function<void(LogLevel level, const std::string& line)>;
void setLogSink(LogSink sink);

// Where stderr is the journal's stream: each line written there begins with
// its level (LogLevel.h) as journald reads it ("<3>[PLINTH] ..."), and a
// blank line is not written, as it would be an entry of its own with no
// text. Off by default, as on a terminal or in the demo's log, where lines
// stay as they are, blank ones too.
void setJournalLevels(bool on);

// The text exactly as the default sink writes it to stderr now: each line
// with its level where levels are on, "\r\n" as "\n". For a line that is
// written where the log cannot be called (a handler that ends the process),
// made beforehand.
std::string stderrForm(LogLevel level, const std::string& text);

}  // namespace plinth
