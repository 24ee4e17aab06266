#pragma once
// The link thread's reads and writes on its connected command socket that
// go straight to the socket's descriptor, so that an answer costs no more
// system calls than a plain client's, and that fall back to the socket's
// own read and write for everything else: bytes the kernel does not take at
// once, the end of the stream, errors.
#include <QtGlobal>

class QAbstractSocket;

// Writes a packet and flushes it, as write() and flush() would, without
// arming and disarming the socket's write notifier where the kernel takes
// every byte at once: under a GLib event dispatcher each of those costs a
// wake-up of the dispatcher, twice for every command.
void writeAndFlush(QAbstractSocket& socket, const char* data, qint64 size);

// Reads up to `capacity` bytes that the kernel holds for a connected socket
// whose own read buffer is empty, without waiting; returns how many (0 when
// there are none, or when the socket's buffer has bytes, which come first).
// At the end of the stream or on an error the socket reads for itself, so
// that it closes as it does after an event round.
qint64 readNow(QAbstractSocket& socket, char* buffer, qint64 capacity);
