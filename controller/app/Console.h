#pragma once
// The debug console on "COM1:": one byte per pass of the command loop.
#include "plinth/serial/SerialPorts.h"

namespace plinth {

enum class ConsoleAction { None, Quit };

// Takes one byte if one is queued: "1" and "2" log their command line,
// "q"/"Q" asks to quit, anything else is echoed back on the console.
ConsoleAction serveConsole(ComHandle console);

}  // namespace plinth
