// transfer-client: a stand-in for the client of PLINTH's transfer port, for
// the tests and the demo of the PC tool. It connects to the port, makes
// sure PLINTH has taken it (a PING and its answer), prints "ready", then
// answers the device-information request, answers list requests and stores
// every file the PC sends into its folder, printing a line for each.
//
//   transfer-client --port N --store DIR [--host 127.0.0.1] [--devinfo TEXT] [--sort]
//
// With --sort the folder is a device volume: pictures go to DIR/Images,
// templates to DIR/Templates, programs to DIR/Programs.
//
// It ends when PLINTH closes the connection, on SIGINT/SIGTERM, or with
// --exit-on-eof when its standard input closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "linkwire/CommandWords.h"
#include "linkwire/PacketFramer.h"
#include "pcupdater/tools/transfer-client/TransferPeer.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    bool exitOnEof = false;
    transferclient::PeerOptions peer;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--port" && value)
            o.port = std::atoi(argv[++i]);
        else if (a == "--host" && value)
            o.host = argv[++i];
        else if (a == "--store" && value)
            o.peer.storeFolder = argv[++i];
        else if (a == "--devinfo" && value)
            o.peer.deviceInfo = argv[++i];
        else if (a == "--exit-on-eof")
            o.exitOnEof = true;
        else if (a == "--sort")
            o.peer.sortByKind = true;
        else
            return false;
    }
    return o.port > 0 && o.port < 65536 && !o.peer.storeFolder.empty();
}

void note(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int connectTo(const std::string& host, int port, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    while (!stopRequested && std::chrono::steady_clock::now() < deadline) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return -1;
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const int one = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return s;
        }
        ::close(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool sendAll(int s, const transferclient::Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{s, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: transfer-client --port N --store DIR [--host ADDR] [--devinfo TEXT] [--sort] [--exit-on-eof]\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = onStop;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    const int s = connectTo(options.host, options.port, 10000);
    if (s < 0) {
        std::fprintf(stderr, "transfer-client: cannot connect to %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    bool failed = false;
    transferclient::TransferPeer peer(
        options.peer, [&](const transferclient::Bytes& packet) { failed = failed || !sendAll(s, packet); }, note);

    // PLINTH answers a PING on any of its links once it has taken the client.
    bool ready = false;
    if (!sendAll(s, transferclient::linkPacket(linkwire::command::PING, 0, {}))) return 1;

    linkwire::PacketFramer framer;
    std::uint8_t buffer[65536];
    while (!stopRequested && !failed) {
        pollfd fds[2] = {{s, POLLIN, 0}, {options.exitOnEof ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, 100) < 0 && errno != EINTR) break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char scratch[256];
            if (::read(STDIN_FILENO, scratch, sizeof scratch) <= 0) break;
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        const auto now = linkwire::PacketFramer::Clock::now();
        framer.feed(buffer, static_cast<std::size_t>(n), now);
        for (;;) {
            const linkwire::PacketFramer::Frame frame = framer.next(now);
            if (frame.outcome == linkwire::PacketFramer::Outcome::NeedMore) break;
            if (frame.outcome == linkwire::PacketFramer::Outcome::Packet) {
                const int command = linkwire::command::find(
                    reinterpret_cast<const char*>(framer.data() + linkwire::kOffsetCommand), linkwire::kCommandSize);
                if (!ready && command == linkwire::command::RE_SUCCESS) {
                    ready = true;
                    note("ready");
                } else {
                    peer.onPacket(framer.data(), frame.size);
                }
            } else {
                note("dropped " + std::to_string(frame.size) + " bytes");
            }
            framer.drop(frame.size, now);
        }
    }
    ::close(s);
    return failed ? 1 : 0;
}
