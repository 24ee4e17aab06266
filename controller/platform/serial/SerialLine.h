#pragma once
// A tty line on Linux: opened raw (8N1, no flow control, exclusive), with
// every wait bounded by poll against a deadline on the monotonic clock.
// The serial-port layer is the only user; nothing above it sees termios.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plinth::serialline {

// Opens an existing tty for reading and writing without making it the
// controlling terminal, and claims it exclusively. Returns the descriptor,
// or -1 with error set to the errno value.
int openExclusive(const std::string& path, int& error);

enum class ConfigureResult { Done, ReadFailed, ApplyFailed };
// Raw 8N1 at the given baud rate: no parity, one stop bit, receiver on,
// modem lines ignored, no hardware or software flow control.
ConfigureResult configureRaw(int fd, unsigned baud, int& error);

// Reads up to count bytes. totalMs bounds the whole read (must be > 0);
// intervalMs > 0 also ends it when that long passes between two bytes once
// the first has come. failed is set when the line reported an error.
std::size_t readBounded(int fd, std::uint8_t* buffer, std::size_t count, int totalMs, int intervalMs, bool& failed);

// Writes up to count bytes within totalMs; failed is set on a write error.
std::size_t writeBounded(int fd, const std::uint8_t* bytes, std::size_t count, int totalMs, bool& failed);

int bytesQueued(int fd);  // -1 when it cannot be asked
// One read of what is queued now, never waiting: the bytes read (at most
// count), 0 when nothing is queued, -1 when the line failed or hung up.
long readQueued(int fd, std::uint8_t* buffer, std::size_t count);
bool discardQueues(int fd, int& error);
bool closeLine(int fd, int& error);

}  // namespace plinth::serialline
