/*
 * Reads at most a given number of bytes from the start of a regular file. The path is checked with
 * lstat(), opened and checked again through the descriptor, and the bytes reach the caller only
 * after both checks agree.
 */
#include "pcupdater/platform/volumes/VolumeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pcupdater::platform {

bool readSmallRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    if (maxBytes <= 0) return false;
    const QByteArray name = path.toLocal8Bit();
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return false;
    // O_NOFOLLOW and the second look: what was checked is what is read, even
    // when the entry is swapped in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat opened {};
    // Inode and device together identify a file; an inode number alone can recur on another
    // volume.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != before.st_ino ||
        opened.st_dev != before.st_dev) {
        ::close(fd);
        return false;
    }
    // The whole bound is allocated up front, so maxBytes should stay small; truncate() later cuts
    // the buffer to what arrived.
    QByteArray read(static_cast<qsizetype>(maxBytes), '\0');
    qint64 total = 0;
    while (total < maxBytes) {
        const ssize_t n = ::read(fd, read.data() + total, static_cast<std::size_t>(maxBytes - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += n;
    }
    ::close(fd);
    read.truncate(static_cast<qsizetype>(total));
    bytes = read;
    return true;
}

}  // namespace pcupdater::platform
