/*
 * Swaps descriptor 2 for an in-memory file and back. The constructor saves the real stderr and
 * points 2 at the file; finish restores it first and then reads the text.
 */
#include "plinth/platform/display/StderrCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plinth::platform {

StderrCapture::StderrCapture() {
    // What stdio holds for stderr belongs before the capture.
    std::fflush(stderr);
    const int held = ::memfd_create("plinth-stderr", MFD_CLOEXEC);
    if (held < 0) return;
    // The copy is numbered from 3 up, so it can't land on a standard descriptor that happens to be
    // closed.
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0 || ::dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        ::close(held);
        return;
    }
    saved_ = saved;
    held_ = held;
}

StderrCapture::~StderrCapture() { static_cast<void>(finish()); }

std::string StderrCapture::finish() {
    // A second call, such as the destructor's after an explicit finish, stops here with an empty
    // string.
    if (held_ < 0) return {};
    std::fflush(stderr);
    while (::dup2(saved_, STDERR_FILENO) < 0 && errno == EINTR) {
    }
    ::close(saved_);
    saved_ = -1;
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(held_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    ::close(held_);
    held_ = -1;
    return text;
}

}  // namespace plinth::platform
