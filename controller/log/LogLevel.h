#pragma once
// How grave each of the controller's lines is, for the journal: a fault
// (something failed, or gave up), a warning (outside input or a setting
// refused, a wait for something missing), or an ordinary line. Decided from
// the line's own text, so that every line keeps its wording; the numbers are
// syslog's, as journald reads them from a "<N>" before a line.
#include <string_view>

namespace plinth {

enum class LogLevel { Error = 3, Warning = 4, Info = 6 };

// One line, without its line ending.
LogLevel levelOf(std::string_view line);

}  // namespace plinth
