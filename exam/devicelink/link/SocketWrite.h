#pragma once
// Writes a packet to a connected socket and flushes it, as write() and
// flush() would, without arming and disarming the socket's write notifier
// where the kernel takes every byte at once: under a GLib event dispatcher
// each of those costs a wake-up of the dispatcher, twice for every command.
#include <QtGlobal>

class QAbstractSocket;

void writeAndFlush(QAbstractSocket& socket, const char* data, qint64 size);
