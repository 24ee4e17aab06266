#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/ThreadActivity.h"
#include "plinth/platform/display/XServerAddress.h"
#include "plinth/platform/display/XServerProbe.h"

// Last: SDL's system window header brings Xlib's, and Xlib's own header
// (for the lock of a connection, which the handler below must leave as the
// call that found the break expects) brings macros (min, max, None, Bool,
// Status) that no other header may meet.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>  // the window's hints
#undef min
#undef max

namespace plinth::platform {
namespace {

// SDL_VIDEODRIVER as SDL reads it: a list of its drivers' names, separated
// by commas, each in any letter case; empty names stand for nothing. Empty
// where it is unset or empty.
std::vector<std::string> askedDrivers() {
    std::vector<std::string> names;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) return names;
    for (std::string_view list = asked;;) {
        const std::size_t comma = list.find(',');
        names.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

// Whether SDL_VIDEODRIVER names the driver of that name.
bool driverAsked(std::string_view driver) {
    for (const std::string& name : askedDrivers())
        if (!name.empty() && name.size() == driver.size() &&
            ::strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
    return false;
}

// SDL falls back to drivers that draw nowhere when no display is reachable;
// for the inner display that is no window at all, unless asked for by name.
bool isInvisibleDriver(const char* driver) {
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    return !driverAsked(driver);
}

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
// thread called SDL, which then reports the loss and ends without touching
// SDL again. Elsewhere the Xlib call that found the break returns, and
// every later call on that connection does nothing. SDL keeps a second
// connection to itself (for waking its event wait), on which no exit
// handler can be set: it is never used here (the wake-ups are an eventfd of
// ours), and it is not closed after a loss. Should Xlib still find a break
// where none of that holds (the server going while SDL starts, or on SDL's
// second connection as SDL closes down), the handler
// ends the process itself, telling the loss in the same words and with the
// same exit code.
// Plain atomics: the handler may run on any thread at any moment.
std::atomic<Display*> windowConnection{nullptr};  // its exit handler returns or jumps
std::atomic<bool> connectionBroken{false};
std::atomic<int> exitCodeOnLoss{1};
// The loss's line as the log writes it to stderr (its level for the journal
// too), made before any connection is open: the handler cannot call the log.
std::atomic<const char*> lostLine{nullptr};
// Set while the display thread is inside SDL: where a break found there
// goes back to.
thread_local std::jmp_buf* backFromSdl = nullptr;

// Why the watch of a start (BoundedStart below) cut it short: a break that
// follows is not a lost connection. At a stop, the display thread leaves
// SDL's start from where it met the break (backFromStart) and the stop goes
// on as any other; at the server's silence the process ends as on a loss
// (exit code lostExitCode), in a line that says what happened.
enum class Cut { Nothing, Silence, Stop };
std::atomic<Cut> startCut{Cut::Nothing};
std::atomic<const char*> silenceLine{nullptr};  // set before a cut for silence, as lostLine is made
// Set while the display thread is in SDL's start.
thread_local std::jmp_buf* backFromStart = nullptr;

// Only write and _exit: the handler may run at any point of any thread.
[[noreturn]] void endOnLostConnection() {
    const char* said = startCut.load() == Cut::Silence ? silenceLine.load() : lostLine.load();
    if (said == nullptr) said = "[PLINTH] Display connection lost\n";
    const std::size_t n = std::strlen(said);
    for (std::size_t done = 0; done < n;) {
        const ssize_t written = ::write(STDERR_FILENO, said + done, n - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            break;
    }
    ::_exit(exitCodeOnLoss.load());
}

int onXIoError(Display* connection) {
    if (connection != nullptr && connection == windowConnection.load()) {
        connectionBroken = true;
        return 0;
    }
    // As onXIoErrorExit below: the user lock given back, the internal one
    // left free, and SDL's start not touched again.
    if (std::jmp_buf* back = backFromStart; back && connection != nullptr && startCut.load() == Cut::Stop) {
        XUnlockDisplay(connection);
        std::longjmp(*back, 1);
    }
    endOnLostConnection();
}

// Xlib, expecting exit() on this thread, took the connection's user lock
// (XLockDisplay's) and let go of its internal lock before the handlers. The
// user lock is given back either way: a later user of the connection, a
// library's close-down at the process's exit, say, would otherwise wait for
// good. Going back into the call that found the break, the internal lock is
// taken again, since that call lets go of it as it returns; jumping past
// that call, it stays free. Nothing in SDL or Xlib that the jump leaves
// half done is used again: after a break the display thread leaves SDL be.
void onXIoErrorExit(Display* connection, void*) {
    XUnlockDisplay(connection);
    if (std::jmp_buf* back = backFromSdl) std::longjmp(*back, 1);
    LockDisplay(connection);
}

// Runs call, a call into SDL on the display thread; false when the window's
// connection broke during it (the call then did not finish). call must hold
// nothing that needs a destructor: a jump out of it runs none.
template <typename Call>
bool intoSdl(Call call) {
    if (connectionBroken) return false;
    std::jmp_buf back;
    std::jmp_buf* const outer = backFromSdl;
    if (setjmp(back) != 0) {
        backFromSdl = outer;
        return false;
    }
    backFromSdl = &back;
    call();
    backFromSdl = outer;
    return !connectionBroken;
}

// Runs call, a part of SDL's start on the display thread; false when a
// stop's cut broke a connection during it (the call then did not finish,
// and nothing of SDL's may be used again). call must hold nothing that
// needs a destructor: a jump out of it runs none.
template <typename Call>
bool throughStart(Call call) {
    std::jmp_buf back;
    if (setjmp(back) != 0) {
        backFromStart = nullptr;
        backFromSdl = nullptr;  // a jump from inside intoSdl skipped its own
        return false;
    }
    backFromStart = &back;
    call();
    backFromStart = nullptr;
    return true;
}

// The window goes to the X server (the loss of its connection is handled
// above, on X11 alone). Left to itself SDL would go on to Wayland, whose
// library complains on stderr of a missing XDG_RUNTIME_DIR under a service,
// and to drivers that show nothing. SDL_VIDEODRIVER, when set, still chooses.
void chooseVideoDriver() {
    if (!askedDrivers().empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

// SDL's name of the driver that a name of SDL_VIDEODRIVER's list names (in
// any letter case); empty where SDL has no such driver.
std::string sdlDriverNamed(std::string_view asked) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name && !asked.empty() && std::strlen(name) == asked.size() &&
            ::strncasecmp(name, asked.data(), asked.size()) == 0)
            return name;
    }
    return {};
}

// Whether SDL takes the driver of that name where it comes to it in the
// list: SDL's own start of that driver alone, ended again at once, says.
// One that is not there ("… not available") is passed over; one that is
// there but fails to start is SDL's all the same, as SDL goes no further
// down the list then.
bool sdlTakesDriver(const std::string& name) {
    if (SDL_VideoInit(name.c_str()) == 0) {
        SDL_VideoQuit();
        return true;
    }
    const bool there = std::string(SDL_GetError()) != name + " not available";
    SDL_ClearError();
    return there;
}

// Whether SDL's start goes to the X server, as SDL reads SDL_VIDEODRIVER: a
// list of its drivers' names, separated by commas, where a name it has no
// driver of, an empty one, and a driver that is not there are passed over
// ("X11", "x11,", ",x11,wayland", and "wayland,x11" with no Wayland all go
// to x11). Unset or empty, it is x11, which chooseVideoDriver asks for. A
// look at an earlier driver ends with SDL's whole close-down, which also
// drops SDL's hints: called before any is set.
bool sdlGoesToX11() {
    const std::vector<std::string> asked = askedDrivers();
    if (asked.empty()) return true;
    bool looked = false;
    bool toX11 = false;
    for (const std::string& each : asked) {
        const std::string name = sdlDriverNamed(each);
        if (name == "x11") {
            toX11 = true;
            break;
        }
        if (!name.empty()) {
            looked = true;
            if (sdlTakesDriver(name)) break;
        }
    }
    if (looked) {
        // What the look started, and this thread's error text: a wait
        // looks again at every try.
        SDL_Quit();
        SDL_TLSCleanup();
    }
    return toX11;
}

void onSdlLog(void*, int, SDL_LogPriority, const char* message) {
    logLine("[PLINTH] SDL: %s\r\n", oneLine(message ? message : "").c_str());
}

// SDL's reason for a failed call, quoted as outside text is.
std::string sdlReason() { return quotedPath(SDL_GetError()); }

// The sockets this process has open, by descriptor. Told by the link's
// target ("socket:[N]"), not by fstat: the watch looks at descriptors that
// SDL's start opens on another thread, and a look through the descriptor
// itself would be one more use of it by a thread that has no part in it.
std::set<int> openSockets() {
    std::set<int> sockets;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return sockets;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[64];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string_view(target, static_cast<std::size_t>(length)).substr(0, 8) == "socket:[")
            sockets.insert(static_cast<int>(fd));
    }
    ::closedir(folder);
    return sockets;
}

// Where a connected socket of this process leads, for a log line: a local
// socket's path ("@" before a name in the abstract namespace), or an
// address and port.
std::string peerName(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "a socket with no peer";
    char text[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_UNIX) {
        const auto* local = reinterpret_cast<const sockaddr_un*>(&peer);
        const std::size_t size =
            length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        std::string path(local->sun_path, size);
        if (!path.empty() && path.front() == '\0') path.front() = '@';
        while (!path.empty() && path.back() == '\0') path.pop_back();
        return path;
    }
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    if (peer.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    return "a socket";
}

void logOnce(const std::string& line);

// SDL's own start on the X server, bounded on the server's silence as the
// probe's question is. A server that let the probe in and stopped answering
// before SDL connected, or during SDL's start, would hold SDL in the X
// library's read of its greeting or of a reply, which knows no time-out,
// and this thread with it, past any bound and any stop. A start on a server
// that answers, however slowly (a display over a network, a loaded board),
// goes on for as long as it takes: it is some hundred round trips. So a
// watch runs beside the start and looks at the starting thread: while SDL
// waits for the server, that thread sleeps, and each answer wakes it
// (ThreadActivity). Once it has slept through kAnswerBound with no answer,
// or kStopGrace after the shut-down began, the watch shuts down the sockets
// to the display's server that the start has opened, so that the read
// ends, the X library gives the connection up, and SDL's start fails; and
// it goes on watching, so that a connection the start opens later is
// bounded the same way. A start that waits on something else (a Wayland
// compositor that SDL looks at first, a name server) has a line name it.
// The grace lets a start on a server that answers end by itself at a stop;
// one cut then leaves SDL where it met the break (throughStart). Once the
// start has come up (finish), nothing is cut.
class BoundedStart {
public:
    // On the thread that starts SDL. server and silenceLine outlive it.
    BoundedStart(int cancel, const XServerAddress& server, const std::string& silenceLine)
        : server_(server), silenceLine_(silenceLine), before_(openSockets()), done_(::eventfd(0, EFD_CLOEXEC)) {
        // Last, once every member the watch reads is made, whatever their order.
        if (done_ >= 0) watch_ = std::thread([this, cancel] { watch(cancel); });
    }
    ~BoundedStart() { finish(); }
    BoundedStart(const BoundedStart&) = delete;
    BoundedStart& operator=(const BoundedStart&) = delete;

    // After the start: the watch ends, and cuts nothing from here on; what
    // it cut the start short for, if it cut any connection.
    Cut finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        if (watch_.joinable()) {
            const std::uint64_t one = 1;
            static_cast<void>(::write(done_, &one, sizeof one));
            watch_.join();
        }
        if (done_ >= 0) ::close(done_);
        done_ = -1;
        return cut_;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kStopGrace{500};
    // How often the watch looks at the starting thread.
    static constexpr std::chrono::milliseconds kLook{50};

    void watch(int cancel) {
        pollfd fds[2] = {{done_, POLLIN, 0}, {cancel, POLLIN, 0}};
        std::optional<Clock::time_point> stopAt;
        Clock::time_point nextCut = Clock::now();
        for (;;) {
            const Clock::time_point now = Clock::now();
            // Where the thread's state cannot be read: the whole start.
            Clock::time_point until = activity_.lastRan() + kAnswerBound;
            if (stopAt) until = std::min(until, *stopAt);
            if (now >= until && now >= nextCut) {
                if (!cut(stopAt && now >= *stopAt ? Cut::Stop : Cut::Silence)) return;
                nextCut = now + kLook;
            }
            until = std::max(until, nextCut);
            if (activity_.known()) until = std::min(until, now + kLook);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(left, 1)));
            if (ready < 0 && errno != EINTR) return;
            if (ready <= 0) continue;
            if (fds[0].revents & POLLIN) return;  // the start ended first
            if (fds[1].revents) {
                // The shut-down: the cancel stays readable, so it is looked at once.
                fds[1].fd = -1;
                stopAt = Clock::now() + kStopGrace;
            }
        }
    }

    // Shuts down the server's sockets that the start opened, unless the
    // start has come up meanwhile; false once it has.
    bool cut(Cut why) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_) return false;
        // Looked at again under the lock that finish takes: an answer that
        // came since the last look is no silence.
        if (why == Cut::Silence && Clock::now() < activity_.lastRan() + kAnswerBound) return true;
        std::vector<int> cuts;
        std::vector<int> others;
        for (const int fd : openSockets())
            if (before_.count(fd) == 0) (server_.isPeerOf(fd) ? cuts : others).push_back(fd);
        if (cuts.empty() && why == Cut::Silence && !others.empty()) {
            // What the start waits on is not the X server. Named, not cut:
            // other libraries (Wayland's) do not survive a connection
            // shut down under them.
            std::string named;
            for (const int fd : others) named += (named.empty() ? ">" : ", >") + quotedPath(peerName(fd)) + "<";
            logOnce("[PLINTH] The display's start has had no answer for " +
                    std::to_string(kAnswerBound.count() / 1000) + " s from " + named + ", not the X server\r\n");
        }
        if (cuts.empty()) return true;
        // Told before the break it brings is met: a stop's cut stays one.
        if (startCut.load() != Cut::Stop) {
            silenceLine = silenceLine_.c_str();
            startCut = why;
        }
        cut_ = startCut.load();
        for (const int fd : cuts) ::shutdown(fd, SHUT_RDWR);
        return true;
    }

    ThreadActivity activity_;  // of the starting thread, made on it
    const XServerAddress& server_;
    const std::string& silenceLine_;
    const std::set<int> before_;
    int done_;
    std::mutex mutex_;
    bool finished_ = false;  // guarded by mutex_, as is cut_ until the join
    Cut cut_ = Cut::Nothing;
    std::thread watch_;
};

// A text the libraries gave reaches the log once, however many tries of a
// wait give it again. From any thread, a start's watch among them, which
// may still run as the process ends: the record is never destroyed, so
// that the end's destructors do not free it under that thread.
void logOnce(const std::string& line) {
    static std::mutex& mutex = *new std::mutex;
    static std::set<std::string>& told = *new std::set<std::string>;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(line).second) return;
    }
    logLine("%s", line.c_str());
}

// Wayland's library writes its complaints (a missing XDG_RUNTIME_DIR under
// a service) to stderr at every connect, unless given a handler of its own.
void onWaylandLog(const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    logOnce("[PLINTH] Wayland: " + oneLine(text) + "\r\n");
}

// Where SDL may go to Wayland, the library is loaded first (SDL loads the
// same one) and given the handler; the handle is kept, so that the library,
// and its handler, stay between SDL's starts.
void routeWaylandLog() {
    if (!driverAsked("wayland")) return;
    static void* const library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(::dlsym(library, "wl_log_set_handler_client"))) set(onWaylandLog);
}

class SdlWindowSurface final : public DisplaySurface {
public:
    explicit SdlWindowSurface(int lostExitCode)
        : lostExitCode_(lostExitCode),
          quitFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          displayName_(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""),
          server_(displayName_),
          silenceLine_("[PLINTH] The window system" +
                       (displayName_.empty() ? std::string() : " for the display >" + quotedPath(displayName_) + "<") +
                       " did not answer for " + std::to_string(kAnswerBound.count() / 1000) +
                       " s during the start\r\n") {
        // PLINTH needs nothing of the session bus, and SDL's start would
        // wait on it first (its screen saver's inhibition, its input
        // methods): one that takes the connection and never answers would
        // hold the start where no watch of the X server sees it. Set here,
        // at the display step, before any thread reads the environment but
        // this one.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~SdlWindowSurface() override {
        destroy();
        if (quitFd_ >= 0) ::close(quitFd_);
    }

    CreateResult create(int left, int top, int width, int height, std::string& reason) override {
        if (!abandoned_) {
            // No connection of SDL's is open yet, so no handler reads them meanwhile.
            lostOnStderr_ = stderrForm(kConnectionLostLine);
            silenceOnStderr_ = stderrForm(silenceLine_);
            lostLine = lostOnStderr_.c_str();
        }
        // Wayland's complaints from the first look at the drivers on.
        routeWaylandLog();
        bool toX11 = false;
        {
            // The look at drivers before x11 in SDL_VIDEODRIVER is a start of its own.
            std::optional<BoundedStart> look;
            if (!askedDrivers().empty()) look.emplace(quitFd_, server_, silenceOnStderr_);
            toX11 = sdlGoesToX11();
        }
        // SDL's own lines would land on stderr beside PLINTH's, in words of their own.
        SDL_LogSetOutputFunction(onSdlLog, nullptr);
        // The daemon handles its own signals; SDL must not turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Frames go to the window through Xlib on the window's connection, not
        // through OpenGL: a GL driver talks to the server on paths of its own,
        // where a broken connection would not reach the handlers below.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        chooseVideoDriver();
        // A start left where a stop's cut broke it stays left.
        if (abandoned_) return CreateResult::NoAnswer;
        exitCodeOnLoss = lostExitCode_;
        windowConnection = nullptr;
        connectionBroken = false;
        startCut = Cut::Nothing;
        silenceLine = nullptr;
        XServerAnswer answer;  // its connection stays open until the window's is
        if (toX11) {
            if (displayName_.empty()) {
                reason = "DISPLAY is not set";
                return CreateResult::NoWindowSystem;
            }
            // The X library would write the server's refusal to stderr at
            // every try of a wait, SDL call the server not there, and a
            // server that never answers hold this thread for good; the
            // server is asked first, apart, and in its own words.
            answer = askXServer(quitFd_);
            if (!answer.notice.empty()) logOnce("[PLINTH] " + answer.notice + "\r\n");
            if (!answer.otherOutput.empty())
                logOnce("[PLINTH] X server probe: " + oneLine(answer.otherOutput) + "\r\n");
            switch (answer.verdict) {
            case XServerVerdict::Refused: reason = answer.reason; return CreateResult::Refused;
            case XServerVerdict::NoAnswer: return CreateResult::NoAnswer;
            case XServerVerdict::NotAsked:
                if (!server_.hostByName())
                    logOnce("[PLINTH] The X server probe failed (" + answer.reason +
                            "): SDL asks the X server itself\r\n");
                break;
            case XServerVerdict::LetIn:
            case XServerVerdict::NotFound: break;
            }
            // A host by name that the probe did not reach: SDL would look the
            // name up itself, bounded by nothing but the resolver (a silent
            // name server would hold the start past every bound, and a stop
            // with it). No server there yet, as far as the wait goes.
            if (server_.hostByName() && XServerAddress::withHostAddress(displayName_, answer.peer).empty()) {
                reason = answer.verdict == XServerVerdict::NotFound ? "no X server was reached at its host by name"
                         : answer.verdict == XServerVerdict::NotAsked
                             ? "the X server probe failed (" + answer.reason +
                                   "), and its host's name is not looked up without it"
                             : "the X server probe did not tell the address of its host by name";
                return CreateResult::NoWindowSystem;
            }
        }
        // Before SDL opens its connections: a break found at any time is ours.
        XSetIOErrorHandler(onXIoError);
        // Over the whole start, the window's too: a server that goes
        // silent after SDL's own start would hold the window's.
        std::optional<BoundedStart> bound;
        if (toX11) bound.emplace(quitFd_, server_, silenceOnStderr_);
        CreateResult result = CreateResult::Failed;
        // A host by name, which the probe has reached: SDL's start goes to
        // the address the probe reached, in figures, so that it waits on no
        // name server (a silent one would hold it past every bound and a
        // stop). DISPLAY is this thread's alone: it is set back at once.
        const std::string reached = XServerAddress::withHostAddress(displayName_, answer.peer);
        if (!reached.empty()) ::setenv("DISPLAY", reached.c_str(), 1);
        // Any part of the start may meet a stop's cut, its close-down after
        // a failure too.
        const bool through = throughStart([&] { result = start(left, top, width, height, reason); });
        if (!reached.empty()) ::setenv("DISPLAY", displayName_.c_str(), 1);
        const Cut cut = bound ? bound->finish() : Cut::Nothing;
        if (!through || cut == Cut::Stop) {
            // The process is ending: SDL is left where the cut broke it.
            abandoned_ = true;
            connectionBroken = true;
            destroy();
            return CreateResult::NoAnswer;
        }
        if (cut == Cut::Silence) {
            // The window's connection was cut after it was made (its last
            // round trips): no loss, a server silent during the start.
            if (result == CreateResult::Created) endOnLostConnection();
            // The server took SDL's connection and said nothing within the bound.
            return CreateResult::NoAnswer;
        }
        if (result != CreateResult::Created) return result;
        width_ = width;
        height_ = height;
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            ready_ = true;
        }
        // Requests that came before are seen by the first waitEvent.
        return CreateResult::Created;
    }

    std::string displayName() const override { return displayName_; }

    // The window class has no cursor: hide the pointer while it is over the window.
    void hidePointer() override {
        intoSdl([] { SDL_ShowCursor(0); });
    }

    // The pointer is kept off the inner display by moving it back into rect;
    // window systems that do not let programs move the pointer refuse quietly.
    void clipPointer(const PointerRect& rect) override {
        intoSdl([this, &rect] { keepPointerIn(rect); });
    }

    // To the front at each picture, the keyboard staying where it was: on
    // X11 SDL's raise also asks for the window's activation, and its show
    // sets the input focus when no window manager runs.
    void raise() override {
        intoSdl([this] {
            if (xDisplay_) {
                XMapRaised(xDisplay_, xWindow_);
                XFlush(xDisplay_);
                return;
            }
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
        });
    }

    // Requests go first, a quit before a new picture before a repaint (each
    // asked for at most once however often it came, as a window system's
    // invalidations coalesce); then the window system's events.
    SurfaceEvent waitEvent() override {
        for (;;) {
            if (connectionBroken) return SurfaceEvent::Lost;
            if (quitRequested_) return SurfaceEvent::Quit;
            if (changePending_.exchange(false)) {
                repaintPending_ = false;
                return SurfaceEvent::PictureChanged;
            }
            if (repaintPending_.exchange(false)) return SurfaceEvent::Repaint;
            SDL_Event event;
            bool polled = false;
            if (!intoSdl([&] { polled = SDL_PollEvent(&event) != 0; })) continue;
            if (polled) {
                if (const std::optional<SurfaceEvent> e = translate(event)) return *e;
                continue;
            }
            if (connectionBroken) continue;
            if (xConnection_ >= 0) {
                // The server hung up, and Xlib did not see it as it read: the
                // connection is gone all the same.
                if (hungUp_) {
                    connectionBroken = true;
                    continue;
                }
                waitForXOrWake();
            } else {
                bool waited = false;
                if (!intoSdl([&] { waited = SDL_WaitEvent(&event) != 0; })) continue;
                if (!waited) return SurfaceEvent::Quit;
                if (const std::optional<SurfaceEvent> e = translate(event)) return *e;
            }
        }
    }

    void present(const std::uint8_t* bgr, int stride) override {
        intoSdl([this, bgr, stride] { show(bgr, stride); });
    }

    void requestRepaint(bool pictureChanged) override {
        std::atomic<bool>& pending = pictureChanged ? changePending_ : repaintPending_;
        if (!pending.exchange(true)) wake();
    }
    void requestQuit() override {
        quitRequested_ = true;
        // Also ends a question to the X server under way.
        if (quitFd_ >= 0) {
            const std::uint64_t one = 1;
            static_cast<void>(::write(quitFd_, &one, sizeof(one)));
        }
        wake();
    }

    void destroy() override {
        {
            // No other thread may be waking us while the wake-up goes.
            std::lock_guard<std::mutex> lock(wakeMutex_);
            ready_ = false;
            if (wakeFd_ >= 0) ::close(wakeFd_);
            wakeFd_ = -1;
        }
        xConnection_ = -1;
        // A server gone while nothing was asked of it is found here, on the
        // window's connection, before SDL closes its own.
        if (xDisplay_) intoSdl([this] { XSync(xDisplay_, False); });
        // A break found during SDL's close-down ends the close-down there.
        if (!connectionBroken)
            intoSdl([this] {
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                if (initialised_) SDL_Quit();
                initialised_ = false;
            });
        if (connectionBroken) {
            // SDL's close-down would talk to the server on its second
            // connection, which has not found the break and would end the
            // process from inside Xlib. The process is ending: leave SDL be,
            // but for what it keeps for this thread alone (its error texts),
            // which no server is needed to free and which would otherwise go
            // with the thread unfreed.
            SDL_TLSCleanup();
            window_ = nullptr;
            initialised_ = false;
            xDisplay_ = nullptr;
            return;
        }
        if (xDisplay_) windowConnection = nullptr;
        xDisplay_ = nullptr;
    }

private:
    // SDL's start and the window's, within throughStart; whatever fails
    // leaves nothing behind.
    CreateResult start(int left, int top, int width, int height, std::string& reason) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            reason = sdlReason();
            // A failed start still holds the hints set above and this
            // thread's error text; a wait for the window system tries again
            // and again, so none of it may stay behind.
            SDL_Quit();
            SDL_TLSCleanup();
            return CreateResult::NoWindowSystem;
        }
        initialised_ = true;
        if (const char* driver = SDL_GetCurrentVideoDriver(); isInvisibleDriver(driver)) {
            reason = std::string("SDL found only its \"") + (driver ? driver : "") + "\" driver, which shows nothing";
            destroy();
            return CreateResult::NoWindowSystem;
        }
        eventType_ = SDL_RegisterEvents(1);
        // Created hidden and shown below: SDL's own show hands a window the
        // keyboard focus where no window manager runs.
        window_ = SDL_CreateWindow("Main Window", left, top, width, height,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
        if (!window_ || eventType_ == static_cast<Uint32>(-1)) {
            reason = sdlReason();
            destroy();
            return CreateResult::Failed;
        }
        if (!watchXConnection(reason)) {
            destroy();
            return CreateResult::Failed;
        }
        showWithoutFocus();
        return CreateResult::Created;
    }

    // Only on the display thread, inside SDL (intoSdl).
    void keepPointerIn(const PointerRect& rect) {
        int x = 0;
        int y = 0;
        // Over our own window the window's own pointer events are the
        // reliable source: X11's global state may be a cached position that
        // synthetic or non-XInput motion never refreshes.
        if (window_ && SDL_GetMouseFocus() == window_) {
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(window_, &left, &top);
            SDL_GetMouseState(&x, &y);
            x += left;
            y += top;
        } else {
            SDL_GetGlobalMouseState(&x, &y);
        }
        int cx = x;
        int cy = y;
        clampToRect(rect, cx, cy);
        if (cx != x || cy != y) SDL_WarpMouseGlobal(cx, cy);
    }

    // Only on the display thread, inside SDL (intoSdl).
    void show(const std::uint8_t* bgr, int stride) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgr), width_, height_, 24,
                                                                stride, SDL_PIXELFORMAT_BGR24);
        if (!frame) return;
        SDL_BlitSurface(frame, nullptr, target, nullptr);
        SDL_FreeSurface(frame);
        SDL_UpdateWindowSurface(window_);
    }

    // The inner display takes no input, on the device either: it never
    // takes the keyboard from the operator's panel, and tells a window
    // manager so (the input field of its hints).
    void showWithoutFocus() {
        if (!xDisplay_) {
            SDL_ShowWindow(window_);
            return;
        }
        intoSdl([this] {
            XWMHints* hints = XGetWMHints(xDisplay_, xWindow_);
            XWMHints none{};
            XWMHints& kept = hints ? *hints : none;
            kept.flags |= InputHint;
            kept.input = False;
            XSetWMHints(xDisplay_, xWindow_, &kept);
            if (hints) XFree(hints);
            XMapRaised(xDisplay_, xWindow_);
            XFlush(xDisplay_);
        });
    }

    // On X11 the display thread waits on the window's connection and an
    // eventfd of ours: waking it through SDL would have the waking thread
    // write to SDL's second connection, where a broken server is found with
    // no way to tell the display thread.
    bool watchXConnection(std::string& reason) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
        const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd < 0) {
            reason = std::string("no eventfd: ") + std::strerror(errno);
            return false;
        }
        xDisplay_ = info.info.x11.display;
        xWindow_ = info.info.x11.window;
        XSetIOErrorExitHandler(xDisplay_, onXIoErrorExit, nullptr);
        windowConnection = xDisplay_;
        // Again, should SDL have put a handler of its own in place meanwhile.
        XSetIOErrorHandler(onXIoError);
        xConnection_ = ConnectionNumber(xDisplay_);
        std::lock_guard<std::mutex> lock(wakeMutex_);
        wakeFd_ = wakeFd;
        return true;
    }

    // Called with SDL's queue and Xlib's both empty, so that whatever comes
    // next arrives on one of the two.
    void waitForXOrWake() {
        pollfd fds[2] = {{xConnection_, POLLIN, 0}, {-1, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            fds[1].fd = wakeFd_;
        }
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            static_cast<void>(::read(fds[1].fd, &count, sizeof(count)));
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    }

    void wake() {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (!ready_) return;  // before the window, or after: waitEvent looks at the requests first
        if (wakeFd_ >= 0) {
            const std::uint64_t one = 1;
            static_cast<void>(::write(wakeFd_, &one, sizeof(one)));
            return;
        }
        SDL_Event event;
        SDL_zero(event);
        event.type = eventType_;
        SDL_PushEvent(&event);
    }

    std::optional<SurfaceEvent> translate(const SDL_Event& event) const {
        if (event.type == eventType_) return std::nullopt;  // a wake-up: the requests say why
        switch (event.type) {
        case SDL_QUIT: return SurfaceEvent::Quit;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return SurfaceEvent::Pointer;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: return SurfaceEvent::Repaint;
            case SDL_WINDOWEVENT_ENTER: return SurfaceEvent::Pointer;
            case SDL_WINDOWEVENT_CLOSE: return SurfaceEvent::Quit;
            default: return std::nullopt;
            }
        default: return std::nullopt;
        }
    }

    const int lostExitCode_;
    const int quitFd_;               // an eventfd, readable once requestQuit has been called
    const std::string displayName_;  // DISPLAY, as PLINTH was given it
    const XServerAddress server_;    // of DISPLAY, as the watch of a start knows it
    const std::string silenceLine_;  // a start cut for the server's silence ends with it
    // Both end lines as written straight to stderr (endOnLostConnection).
    std::string lostOnStderr_;
    std::string silenceOnStderr_;
    bool abandoned_ = false;  // a stop's cut broke SDL's start: SDL is not used again
    SDL_Window* window_ = nullptr;
    bool initialised_ = false;
    int width_ = 0;
    int height_ = 0;
    Uint32 eventType_ = static_cast<Uint32>(-1);
    Display* xDisplay_ = nullptr;  // the window's X connection; none on other window systems
    Window xWindow_ = 0;           // the window on it
    int xConnection_ = -1;         // its socket
    bool hungUp_ = false;
    std::mutex wakeMutex_;
    bool ready_ = false;  // guarded by wakeMutex_, as is wakeFd_
    int wakeFd_ = -1;
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> repaintPending_{false};
    std::atomic<bool> changePending_{false};
};

}  // namespace

std::unique_ptr<DisplaySurface> makeWindowSurface(int lostExitCode) {
    return std::make_unique<SdlWindowSurface>(lostExitCode);
}

}  // namespace plinth::platform
