// Preloaded into a program under test (LD_PRELOAD): a thread of its own
// writes a numbered line ("[OTHER] line 1", "[OTHER] line 2", ...) to
// descriptor 2 every 2 ms from before main until the process ends, as a
// library's thread or a sanitizer's report would, one write a line. Where
// descriptor 2 is no longer the file it was at the start (something took
// it over), it says so on that file, before the line it was about to write:
// "[OTHER] descriptor 2 taken over before line N".
//
// Plain system calls only: it runs beside whatever the program does, from
// before its main, and must not itself hold what the program takes.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct stat journalAtStart {};
int journal = -1;  // that file, kept for the notes

void writeAll(int fd, const char* text, int length) {
    for (int done = 0; done < length;) {
        const ssize_t n = ::write(fd, text + done, static_cast<std::size_t>(length - done));
        if (n <= 0) return;
        done += static_cast<int>(n);
    }
}

void* writeLines(void*) {
    const timespec period{0, 2 * 1000 * 1000};
    for (unsigned long n = 1;; ++n) {
        struct stat now {};
        char line[96];
        if (::fstat(STDERR_FILENO, &now) != 0 || now.st_dev != journalAtStart.st_dev ||
            now.st_ino != journalAtStart.st_ino) {
            const int length = std::snprintf(line, sizeof line, "[OTHER] descriptor 2 taken over before line %lu\n", n);
            writeAll(journal, line, length);
        }
        const int length = std::snprintf(line, sizeof line, "[OTHER] line %lu\n", n);
        writeAll(STDERR_FILENO, line, length);
        ::nanosleep(&period, nullptr);
    }
    return nullptr;
}

__attribute__((constructor)) void startWriter() {
    if (::fstat(STDERR_FILENO, &journalAtStart) != 0) return;
    journal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (journal < 0) return;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attributes, writeLines, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace
