#include "plinth/app/Console.h"

#include <cstdint>

#include "plinth/log/Log.h"

namespace plinth {

ConsoleAction serveConsole(ComHandle console) {
    if (console == kNoPort || comBytesQueued(console) <= 0) return ConsoleAction::None;
    std::uint8_t key = 0;
    if (readComPort(console, &key, 1) != 0) return ConsoleAction::None;
    switch (key) {
    case '1': logLine(LogLevel::Info, "[PLINTH] COM1: CMD1\r\n"); return ConsoleAction::None;
    case '2': logLine(LogLevel::Info, "[PLINTH] COM1: CMD2\r\n"); return ConsoleAction::None;
    case 'q':
    case 'Q': return ConsoleAction::Quit;
    default: {
        static const std::uint8_t kPrefix[] = "[PLINTH] COM1: ";
        static const std::uint8_t kLineEnd[] = "\r\n";
        // Plain writes: emptying the queues before each piece would throw
        // away the pieces before it that the terminal has not taken yet.
        writeComPort(console, kPrefix, sizeof(kPrefix) - 1);
        writeComPort(console, &key, 1);
        writeComPort(console, kLineEnd, sizeof(kLineEnd) - 1);
        return ConsoleAction::None;
    }
    }
}

}  // namespace plinth
