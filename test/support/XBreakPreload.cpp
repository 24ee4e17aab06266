// Preloaded into a program under test (LD_PRELOAD): breaks an X connection
// inside one Xlib call, as a server that goes away while the call waits for
// its reply does. Killing the server from outside seldom lands there; this
// lands there every time.
//
// Every call of XGetModifierMapping in the process (on any connection) is
// counted from 1 and told on descriptor 2 as it begins:
// "[X-BREAK] XGetModifierMapping call N". MIRELTA_X_BREAK_CALL=N: inside the
// Nth, the connection's socket is shut both ways before Xlib's own function
// runs, so that the function itself finds the break, and the line goes on
// ": connection shut". Without the variable nothing is broken.
//
// Xlib's XGetModifierMapping builds its result from the reply even where it
// could not read one: from what the stack held there before. Leftovers that
// do not look like a reply give a null map (which SDL reads through at
// once); leftovers that do, a map of garbage. Before the broken call the stack
// below is filled with bytes no reply begins with, so that the call fails
// the one way every time, whatever ran on that stack before.
//
// The calls may come on any thread: the count is atomic, and each line goes
// out in one write.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Read once, before main, while the program has one thread; 0: none.
unsigned long breakAt = 0;
std::atomic<unsigned long> calls{0};

__attribute__((constructor)) void readBreakAt() {
    const char* at = std::getenv("MIRELTA_X_BREAK_CALL");
    if (!at) return;
    char* end = nullptr;
    const unsigned long n = std::strtoul(at, &end, 10);
    if (end != at && *end == '\0') breakAt = n;
}

void writeAll(const char* text, int length) {
    for (int done = 0; done < length;) {
        const ssize_t n = ::write(STDERR_FILENO, text + done, static_cast<std::size_t>(length - done));
        if (n <= 0) return;
        done += static_cast<int>(n);
    }
}

// The stack where the caller's next call will have its frame.
__attribute__((noinline)) void fillStackBelow() {
    volatile unsigned char below[8192];
    for (volatile unsigned char& byte : below) byte = 0xFF;
}

}  // namespace

extern "C" XModifierKeymap* XGetModifierMapping(Display* display) {
    using Real = XModifierKeymap* (*)(Display*);
    // The next definition after this library's: Xlib's own.
    static const Real next = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "XGetModifierMapping"));
    const unsigned long n = calls.fetch_add(1) + 1;
    const bool shut = breakAt != 0 && n == breakAt && display;
    char line[96];
    const int length = std::snprintf(line, sizeof line, "[X-BREAK] XGetModifierMapping call %lu%s\n", n,
                                     shut ? ": connection shut" : "");
    writeAll(line, length);
    if (shut) {
        ::shutdown(ConnectionNumber(display), SHUT_RDWR);
        fillStackBelow();
    }
    return next(display);
}
