#pragma once
// How grave each of the controller's lines is, for the journal: a fault
// (something failed, or gave up), a warning (outside input or a setting
// refused, a wait for something missing, a file lost), or an ordinary line
// (the expected lines of a first start among them). Chosen by the code that
// writes the line; the numbers are syslog's, as journald reads them from a
// "<N>" before a line.
namespace plinth {

enum class LogLevel { Error = 3, Warning = 4, Info = 6 };

}  // namespace plinth
