// tmcl-sim: serves a simulated TMCL module on a pseudo-terminal (see
// usageText() for the options).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "plinth/tools/tmcl-sim/SimModule.h"
#include "plinth/tools/tmcl-sim/SimOptions.h"

namespace tmclsim {
namespace {

// The handler only sets this flag, as little else is allowed inside a signal handler; the serving
// loop tests it on each pass.
volatile std::sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

// Every frame in and out, flushed line by line so that a reader sees a
// request logged before its reply arrives.
class FrameLog {
public:
    explicit FrameLog(std::FILE* out) : out_(out) {}
    void frame(const char* direction, const std::uint8_t* bytes, std::size_t count) {
        std::fputs(direction, out_);
        for (std::size_t i = 0; i < count; ++i) std::fprintf(out_, " %02X", bytes[i]);
        std::fputc('\n', out_);
        std::fflush(out_);
    }
    void note(const std::string& text) {
        std::fprintf(out_, "# %s\n", text.c_str());
        std::fflush(out_);
    }

private:
    std::FILE* out_;
};

// A write may take only part of the data, and the master is non-blocking, so a full buffer shows
// up as EAGAIN. The loop then waits up to 100 ms for room and goes on from the first unsent byte.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

void answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    // Standard output is usually a pipe here and thus fully buffered, so without the flush a
    // waiting parent wouldn't see the line.
    std::fflush(stdout);
}

// Applies the option lines that arrived on standard input.
void takeCommands(std::string& pending, SimModule& module, FrameLog& log) {
    // Only complete lines are taken; an unfinished one stays in pending until the rest arrives.
    for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
        std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines get no answer, so a sender must not wait for one.
        if (line.empty()) continue;
        Changed changed = Changed::Nothing;
        int motor = 0;
        // Works on the module's own options, so speed, switch and fault changes apply from the
        // next frame.
        const std::string error = applyOption(module.options(), line, changed, motor, true);
        if (!error.empty()) {
            log.note("command refused: " + line);
            answer("error: " + error);
            continue;
        }
        if (changed == Changed::StartPosition)
            module.placeMotor(motor, module.options().startAt[static_cast<std::size_t>(motor)]);
        // Logged before the answer, so whoever reads "ok" already finds the entry in the log.
        log.note("command: " + line);
        answer("ok");
    }
}

// Returns the exit code of the process: 1 if the log or the terminal can't be opened, otherwise 0
// once the loop ends.
int serve(const SimOptions& options) {
    std::FILE* logFile = stderr;
    if (!options.logPath.empty()) {
        logFile = std::fopen(options.logPath.c_str(), "we");
        if (!logFile) {
            std::perror(options.logPath.c_str());
            return 1;
        }
    }
    FrameLog log(logFile);

    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    termios tio{};
    // Raw mode turns off echo and character translation, which would otherwise send requests back
    // or alter binary bytes such as 0D.
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    // The slave stays open here too, so the master never reads a hang-up
    // while no client has the port open.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    // An arriving signal makes poll fail with EINTR, so the loop gets to its stop flag without
    // waiting out the timeout.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    // Writing an answer after the parent has closed its end then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Sent only once the terminal and the signal handlers are ready, since a parent may open the
    // path as soon as it reads it.
    answer(name);
    log.note(std::string("serving ") + name);

    SimModule module(options);
    Bytes partial;
    std::string commands;
    // Cleared when input ends without exitOnEof; a closed pipe would otherwise wake poll at once
    // on every pass.
    bool watchStdin = true;
    using Clock = std::chrono::steady_clock;
    auto lastByte = Clock::now();

    while (!stopRequested) {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // Waits briefly while part of a frame is pending, so the 100 ms limit below is noticed
        // soon after it passes.
        const int rc = ::poll(fds, watchStdin ? 2 : 1, partial.empty() ? 500 : 20);
        if (rc < 0 && errno != EINTR) break;

        if (rc > 0 && (fds[0].revents & POLLIN)) {
            std::uint8_t chunk[256];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0) {
                partial.insert(partial.end(), chunk, chunk + n);
                lastByte = Clock::now();
            }
        }
        // One read can bring several frames: 256 bytes hold 28 whole frames, and the 4 bytes left
        // over wait for more.
        while (partial.size() >= kFrameBytes) {
            log.frame("rx", partial.data(), kFrameBytes);
            std::string note;
            const Bytes reply = module.handle(partial.data(), note);
            // Erased only after handle() has returned, because it reads the request straight from
            // this buffer.
            partial.erase(partial.begin(), partial.begin() + kFrameBytes);
            if (!note.empty()) log.note(note);
            if (!reply.empty()) {
                log.frame("tx", reply.data(), reply.size());
                writeAll(master, reply.data(), reply.size());
            }
        }
        // A frame that stops half way is dropped, so the next request starts
        // a frame of its own.
        if (!partial.empty() && Clock::now() - lastByte > std::chrono::milliseconds(100)) {
            log.note("dropped " + std::to_string(partial.size()) + " bytes of an incomplete frame");
            partial.clear();
        }

        // Frames are served before commands, so a request that arrives in the same pass as an
        // option line is still answered under the old options. A hang-up is checked too, as a
        // closed pipe may report nothing else.
        if (watchStdin && rc > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                commands.append(buffer, static_cast<std::size_t>(n));
                takeCommands(commands, module, log);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                if (options.exitOnEof) break;
                watchStdin = false;
            }
        }
    }
    log.note("stopped");
    ::close(master);
    ::close(slave);
    // Closes only a file opened above; stderr belongs to the process.
    if (logFile != stderr) std::fclose(logFile);
    return 0;
}

}  // namespace
}  // namespace tmclsim

int main(int argc, char** argv) {
    tmclsim::SimOptions options;
    // The whole command line is parsed before help is considered, so a bad option gives exit code
    // 2 even next to --help.
    const std::string error = tmclsim::parseCommandLine(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "tmcl-sim: %s\n%s", error.c_str(), tmclsim::usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(tmclsim::usageText().c_str(), stdout);
        return 0;
    }
    return tmclsim::serve(options);
}
