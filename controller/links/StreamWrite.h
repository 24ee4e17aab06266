#pragma once
// Writes a whole packet to a stream (socket or serial port) whose
// descriptor may be non-blocking: a write that the peer cannot take at once
// is completed as the peer drains, up to a time-out, so that a packet never
// goes out in part while the rest is silently lost.
#include <cstddef>
#include <cstdint>

namespace plinth {

enum class StreamKind { Socket, Serial };

// Bytes written (count when complete, fewer when the time-out struck first),
// or -1 when the very first write failed.
long writeWhole(int fd, const std::uint8_t* bytes, std::size_t count, StreamKind kind);

// How long writeWhole waits for a peer that does not drain (default 2000 ms).
void setWriteCompletionTimeoutMs(int ms);
int writeCompletionTimeoutMs();

}  // namespace plinth
