#pragma once
// Reading a small file from a volume someone else prepared (a USB stick):
// only a regular file counts, looked at without following a link, opened
// without blocking (a FIFO or a device never holds the caller), and read up
// to a bound (a link to /dev/zero or a huge file never fills memory).
#include <QByteArray>
#include <QString>

namespace pcupdater::platform {

// The first maxBytes at most of path; false (bytes empty) when path is no
// regular file of its own (a link, a FIFO, a device, a folder) or cannot be
// read.
bool readSmallRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

}  // namespace pcupdater::platform
