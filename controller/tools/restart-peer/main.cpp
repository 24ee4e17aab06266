// restart-peer: the outside peer the exam program asks to restart the
// controller after a link failure. It listens on a loopback address
// (127.0.0.1:3595 unless told), reads one link packet from each connection
// and, when that is a restart request, sends SIGUSR1 to the process it was
// given (the demo's supervisor of PLINTH), which then starts PLINTH again.
// The exam program reads no answer, so none is sent.
//
// The first line on standard output is the address it listens on (port 0
// picks a free one); every request it acts on or refuses is a line on
// standard error. It ends on SIGTERM or SIGINT, and by itself once the
// process it signals is gone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "linkwire/CommandWords.h"
#include "linkwire/LinkWire.h"
#include "linkwire/PacketFramer.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

using Clock = std::chrono::steady_clock;
// A request that has not arrived whole by then is given up.
constexpr auto kRequestWait = std::chrono::milliseconds(linkwire::kIncompleteTimeoutMs);

struct Options {
    std::string address = "127.0.0.1";
    int port = 3595;
    pid_t notify = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--listen" && i + 1 < argc) {
            const std::string spec = argv[++i];
            const auto colon = spec.rfind(':');
            if (colon == std::string::npos) return false;
            o.address = spec.substr(0, colon);
            char* end = nullptr;
            const long port = std::strtol(spec.c_str() + colon + 1, &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return false;
            o.port = static_cast<int>(port);
        } else if (a == "--notify" && i + 1 < argc) {
            char* end = nullptr;
            const long pid = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || pid <= 0) return false;
            o.notify = static_cast<pid_t>(pid);
        } else {
            return false;
        }
    }
    return o.notify > 0;
}

int listenOn(const Options& o, int& boundPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(o.port));
    if (::inet_pton(AF_INET, o.address.c_str(), &address.sin_addr) != 1) {
        std::fprintf(stderr, "restart-peer: not an IPv4 address: %s\n", o.address.c_str());
        return -1;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(s, 4) != 0) {
        std::fprintf(stderr, "restart-peer: cannot listen on %s:%d: %s\n", o.address.c_str(), o.port,
                     std::strerror(errno));
        ::close(s);
        return -1;
    }
    socklen_t size = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    boundPort = ntohs(address.sin_port);
    return s;
}

bool isLoopback(const sockaddr_in& peer) { return (ntohl(peer.sin_addr.s_addr) >> 24) == 127; }

// The command word of the first packet on the connection, -1 when none
// came whole in time (or it had no lead-in).
int readRequest(int client) {
    linkwire::PacketFramer framer;
    const auto deadline = Clock::now() + kRequestWait;
    while (!stopRequested) {
        const auto frame = framer.next(Clock::now());
        if (frame.outcome == linkwire::PacketFramer::Outcome::Packet)
            return linkwire::command::find(reinterpret_cast<const char*>(framer.data() + linkwire::kOffsetCommand),
                                           linkwire::kCommandSize);
        if (frame.outcome != linkwire::PacketFramer::Outcome::NeedMore) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return -1;
        pollfd p{client, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        std::uint8_t bytes[512];
        const ssize_t n = ::recv(client, bytes, sizeof(bytes), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return -1;
        framer.feed(bytes, static_cast<std::size_t>(n), Clock::now());
    }
    return -1;
}

void serve(int client, const sockaddr_in& peer, pid_t notify) {
    if (!isLoopback(peer)) {
        std::fprintf(stderr, "restart-peer: refused a peer that is not local\n");
        return;
    }
    const int word = readRequest(client);
    if (word == linkwire::command::REBOOT_SYSTEM || word == linkwire::command::RESTART_PROGRAM) {
        std::fprintf(stderr, "restart-peer: %s: restarting PLINTH\n", linkwire::command::word(word));
        if (::kill(notify, SIGUSR1) != 0)
            std::fprintf(stderr, "restart-peer: cannot signal %ld: %s\n", static_cast<long>(notify),
                         std::strerror(errno));
    } else if (word >= 0) {
        std::fprintf(stderr, "restart-peer: ignored %s\n", linkwire::command::word(word));
    } else {
        std::fprintf(stderr, "restart-peer: no request on the connection\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: restart-peer --notify PID [--listen ADDRESS:PORT]\n");
        return 2;
    }
    struct sigaction stop {};
    stop.sa_handler = onStop;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    int port = 0;
    const int server = listenOn(options, port);
    if (server < 0) return 1;
    std::printf("%s:%d\n", options.address.c_str(), port);
    std::fflush(stdout);
    std::fprintf(stderr, "restart-peer: listening on %s:%d\n", options.address.c_str(), port);

    while (!stopRequested) {
        if (::kill(options.notify, 0) != 0 && errno == ESRCH) break;  // nobody left to restart for
        pollfd p{server, POLLIN, 0};
        const int ready = ::poll(&p, 1, 500);
        if (ready <= 0) continue;
        sockaddr_in peer{};
        socklen_t size = sizeof(peer);
        const int client = ::accept4(server, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (client < 0) continue;
        serve(client, peer, options.notify);
        ::close(client);
    }
    ::close(server);
    return 0;
}
