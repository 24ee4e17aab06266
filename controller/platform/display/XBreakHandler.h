#pragma once
// A broken X connection. Xlib calls its I/O error handler from whichever
// thread finds a connection broken, then the connection's exit handler,
// which by default ends the process with exit() under threads that still
// run: a crash, not an end. The window's own connection gets an exit
// handler of its own. SDL, like any Xlib program, was written for handlers
// that do not return: let back into it, it goes on with what the failed
// call left (no event where it waited for one, no reply where it asked for
// one) and crashes, or aborts in Xlib's reply reader. So on the display
// thread, the only thread that uses the window's connection, the exit
// handler does not return into SDL: it jumps back to where the display
// thread called SDL (intoSdl), which then reports the loss and ends without
// touching SDL again. Elsewhere the Xlib call that found the break returns,
// and every later call on that connection does nothing. SDL keeps a second
// connection to itself (for waking its event wait), on which no exit
// handler can be set: it is never used here (the wake-ups are an eventfd of
// the window's), and it is not closed after a loss. Should Xlib still find
// a break where none of that holds (the server going while SDL starts, or
// on SDL's second connection as SDL closes down), the handler ends the
// process itself, telling the loss in the same words and with the same
// exit code; a break that a cut of the start brought is met as the cut's
// record says (StartCut.h): at a stop the display thread leaves SDL's start
// from where it met the break (throughStart), at the server's silence the
// process ends in a line that says so.
//
// Xlib's I/O error handler takes no state of its own: the process has one
// handler object, which the window is given. Its jump targets are the
// display thread's own (thread-local): a break found on another thread
// never jumps.
#include <atomic>
#include <csetjmp>
#include <string>

#include "plinth/platform/display/StartCut.h"

struct _XDisplay;

namespace plinth::platform {

class XBreakHandler {
public:
    // The process's one, never destroyed: the handler may run on any thread
    // until the process has ended.
    static XBreakHandler& ofProcess();

    // Before a start, while no connection of SDL's is open (no handler
    // reads them meanwhile): the exit code and the lines of a loss and of a
    // silence, as the log writes them to stderr (made beforehand: the
    // handler cannot call the log).
    void prepare(int lostExitCode, const std::string& lostLine, const std::string& silenceLine);
    // Puts the handler in place (again, should SDL have set one of its own).
    void install();
    // The window's connection: its breaks are handed to the display thread.
    void watchWindowConnection(_XDisplay* connection);
    void forgetWindowConnection() { windowConnection_ = nullptr; }

    bool broken() const { return broken_; }
    void markBroken() { broken_ = true; }
    void clearBroken() { broken_ = false; }

    StartCutRecord& cuts() { return cuts_; }

    // Writes the loss's line (the silence's, where a cut for the server's
    // silence brought it) and ends the process. Only write and _exit: may
    // run at any point of any thread.
    [[noreturn]] void endProcess() const;

    // Runs call, a call into SDL on the display thread; false when the
    // window's connection broke during it (the call then did not finish).
    // call must hold nothing that needs a destructor: a jump out of it runs
    // none.
    template <typename Call>
    bool intoSdl(Call call) {
        if (broken_) return false;
        std::jmp_buf back;
        std::jmp_buf*& target = backFromSdl();
        std::jmp_buf* const outer = target;
        if (setjmp(back) != 0) {
            backFromSdl() = outer;
            return false;
        }
        target = &back;
        call();
        backFromSdl() = outer;
        return !broken_;
    }

    // Runs call, a part of SDL's start on the display thread; false when a
    // stop's cut broke a connection during it (the call then did not
    // finish, and nothing of SDL's may be used again). call must hold
    // nothing that needs a destructor: a jump out of it runs none.
    template <typename Call>
    bool throughStart(Call call) {
        std::jmp_buf back;
        if (setjmp(back) != 0) {
            backFromStart() = nullptr;
            backFromSdl() = nullptr;  // a jump from inside intoSdl skipped its own
            return false;
        }
        backFromStart() = &back;
        call();
        backFromStart() = nullptr;
        return true;
    }

private:
    XBreakHandler() = default;
    static int onIoError(_XDisplay* connection);
    static void onIoErrorExit(_XDisplay* connection, void* handler);
    // Set while the display thread is inside SDL (intoSdl) and in SDL's
    // start (throughStart): where a break found there goes back to.
    static std::jmp_buf*& backFromSdl();
    static std::jmp_buf*& backFromStart();

    std::atomic<_XDisplay*> windowConnection_{nullptr};  // its exit handler returns or jumps
    std::atomic<bool> broken_{false};
    std::atomic<int> exitCodeOnLoss_{1};
    std::string lostText_;  // written only in prepare, before any connection is open
    std::string silenceText_;
    std::atomic<const char*> lostLine_{nullptr};
    std::atomic<const char*> silenceLine_{nullptr};
    StartCutRecord cuts_;
};

}  // namespace plinth::platform
