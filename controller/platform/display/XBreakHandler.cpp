#include "plinth/platform/display/XBreakHandler.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// Last: Xlib's own header (for the lock of a connection, which the handler
// must leave as the call that found the break expects) brings macros that
// no other header may meet.
#include <X11/Xlibint.h>

namespace plinth::platform {

XBreakHandler& XBreakHandler::ofProcess() {
    static XBreakHandler& handler = *new XBreakHandler;
    return handler;
}

std::jmp_buf*& XBreakHandler::backFromSdl() {
    thread_local std::jmp_buf* back = nullptr;
    return back;
}

std::jmp_buf*& XBreakHandler::backFromStart() {
    thread_local std::jmp_buf* back = nullptr;
    return back;
}

void XBreakHandler::prepare(int lostExitCode, const std::string& lostLine, const std::string& silenceLine) {
    lostText_ = lostLine;
    silenceText_ = silenceLine;
    lostLine_ = lostText_.c_str();
    silenceLine_ = silenceText_.c_str();
    exitCodeOnLoss_ = lostExitCode;
}

void XBreakHandler::install() { XSetIOErrorHandler(onIoError); }

void XBreakHandler::watchWindowConnection(_XDisplay* connection) {
    XSetIOErrorExitHandler(connection, onIoErrorExit, this);
    windowConnection_ = connection;
    install();
}

void XBreakHandler::endProcess() const {
    const char* said = cuts_.meaning() == StartCut::Silence ? silenceLine_.load() : lostLine_.load();
    if (said == nullptr) said = "[PLINTH] Display connection lost\n";
    const std::size_t n = std::strlen(said);
    for (std::size_t done = 0; done < n;) {
        const ssize_t written = ::write(STDERR_FILENO, said + done, n - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            break;
    }
    ::_exit(exitCodeOnLoss_.load());
}

int XBreakHandler::onIoError(Display* connection) {
    XBreakHandler& handler = ofProcess();
    if (connection != nullptr && connection == handler.windowConnection_.load()) {
        handler.broken_ = true;
        return 0;
    }
    // As onIoErrorExit below: the user lock given back, the internal one
    // left free, and SDL's start not touched again.
    if (std::jmp_buf* back = backFromStart();
        back && connection != nullptr && handler.cuts_.meaning() == StartCut::Stop) {
        XUnlockDisplay(connection);
        std::longjmp(*back, 1);
    }
    handler.endProcess();
}

// Xlib, expecting exit() on this thread, took the connection's user lock
// (XLockDisplay's) and let go of its internal lock before the handlers. The
// user lock is given back either way: a later user of the connection, a
// library's close-down at the process's exit, say, would otherwise wait for
// good. Going back into the call that found the break, the internal lock is
// taken again, since that call lets go of it as it returns; jumping past
// that call, it stays free. Nothing in SDL or Xlib that the jump leaves
// half done is used again: after a break the display thread leaves SDL be.
void XBreakHandler::onIoErrorExit(Display* connection, void*) {
    XUnlockDisplay(connection);
    if (std::jmp_buf* back = backFromSdl()) std::longjmp(*back, 1);
    LockDisplay(connection);
}

}  // namespace plinth::platform
