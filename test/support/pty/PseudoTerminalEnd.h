#pragma once
// The test backend of the USB port: a pseudo-terminal whose slave path
// stands in for the device's tty (given to the tool as usb/device), while
// whoever plays the device reads and writes the master side. The one
// pseudo-terminal of the project's tests and tools.
#include "plinth/platform/serial/PseudoTerminal.h"

namespace testsupport {

using PseudoTerminalEnd = plinth::serialline::PseudoTerminal;

}  // namespace testsupport
