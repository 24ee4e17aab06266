// pty-bridge: stands in for a serial cable. It opens a pseudo-terminal,
// writes the path of its device end to a file (for PLINTH_COM1 / _COM3) and
// relays the other end either to this terminal (the debug console: keys go
// out one by one, what comes back is printed), to one TCP client at a time
// on a local address (the USB link: raw packet bytes), or, with --connect,
// to a TCP port it connects to (the PC's end of the USB link: the PC tool
// opens the pseudo-terminal as its device tty). A lost connection is made
// again; bytes that come while there is none are dropped, as on a cable
// that is not plugged in.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "plinth/platform/serial/PseudoTerminal.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

struct Options {
    std::string pathFile;
    std::string tcpAddress;  // empty: relay to this terminal
    int tcpPort = 0;
    bool connect = false;  // connect to the address instead of listening
};

bool parseAddress(const std::string& spec, Options& o) {
    const auto colon = spec.rfind(':');
    if (colon == std::string::npos) return false;
    o.tcpAddress = spec.substr(0, colon);
    o.tcpPort = std::atoi(spec.c_str() + colon + 1);
    return o.tcpPort > 0 && o.tcpPort <= 65535;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--path-file" && i + 1 < argc) {
            o.pathFile = argv[++i];
        } else if ((a == "--tcp" || a == "--connect") && i + 1 < argc && o.tcpAddress.empty()) {
            o.connect = a == "--connect";
            if (!parseAddress(argv[++i], o)) return false;
        } else {
            return false;
        }
    }
    return !o.pathFile.empty();
}

bool writePathFile(const std::string& file, const std::string& path) {
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << path << "\n";
        if (!out) return false;
    }
    return std::rename(temp.c_str(), file.c_str()) == 0;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::send(fd, bytes + done, count - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, bytes + done, count - done);
            if (w <= 0 && errno != EINTR && errno != EAGAIN) return false;
            if (w > 0) done += static_cast<std::size_t>(w);
        } else if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
        if (stopRequested) return false;
    }
    return true;
}

// The listening socket, or -1 with the reason in `why`.
int listenOn(const std::string& address, int port, std::string& why) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
        why = "not an IPv4 address";
        return -1;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        why = std::strerror(errno);
        return -1;
    }
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(s, 1) != 0) {
        why = std::strerror(errno);
        ::close(s);
        return -1;
    }
    return s;
}

// One attempt to reach the address; -1 when nothing listens there.
int connectTo(const std::string& address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return -1;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Keys go out as they are typed, without local echo (the console echoes);
// Ctrl-C still stops everything.
class KeyMode {
public:
    KeyMode() {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios keys = saved_;
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
    }
    ~KeyMode() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: pty-bridge --path-file FILE [--tcp ADDRESS:PORT | --connect ADDRESS:PORT]\n");
        return 2;
    }
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    plinth::serialline::PseudoTerminal pty;
    if (!pty.ok()) {
        std::perror("pty-bridge: openpty");
        return 1;
    }
    const bool console = options.tcpAddress.empty();
    int listener = -1;
    std::string why;
    if (!console && !options.connect && (listener = listenOn(options.tcpAddress, options.tcpPort, why)) < 0) {
        std::fprintf(stderr, "pty-bridge: cannot listen on %s:%d: %s\n", options.tcpAddress.c_str(), options.tcpPort,
                     why.c_str());
        return 1;
    }
    if (!writePathFile(options.pathFile, pty.path())) {
        std::fprintf(stderr, "pty-bridge: cannot write %s\n", options.pathFile.c_str());
        return 1;
    }

    KeyMode keys;
    int peerIn = console ? STDIN_FILENO : -1;
    const int peerOut = STDOUT_FILENO;
    int client = -1;
    std::uint8_t buffer[4096];
    auto lastAttempt = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    while (!stopRequested) {
        if (options.connect && client < 0 &&
            std::chrono::steady_clock::now() - lastAttempt > std::chrono::milliseconds(300)) {
            lastAttempt = std::chrono::steady_clock::now();
            client = connectTo(options.tcpAddress, options.tcpPort);
        }
        pollfd fds[3] = {{pty.masterFd(), POLLIN, 0},
                         {console ? peerIn : client, POLLIN, 0},
                         {console || client >= 0 ? -1 : listener, POLLIN, 0}};
        if (::poll(fds, 3, options.connect ? 200 : 500) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(pty.masterFd(), buffer, sizeof(buffer));
            if (n > 0) {
                if (console)
                    writeAll(peerOut, buffer, static_cast<std::size_t>(n));
                else if (client >= 0 && !writeAll(client, buffer, static_cast<std::size_t>(n))) {
                    ::close(client);
                    client = -1;
                }
            }
        }
        if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(fds[1].fd, buffer, sizeof(buffer));
            if (n > 0) {
                writeAll(pty.masterFd(), buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                if (console) {
                    peerIn = -1;  // no more keys; keep relaying the console's output
                } else {
                    ::close(client);
                    client = -1;
                }
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & POLLIN)) client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (client >= 0) ::close(client);
    if (listener >= 0) ::close(listener);
    ::unlink(options.pathFile.c_str());
    return 0;
}
