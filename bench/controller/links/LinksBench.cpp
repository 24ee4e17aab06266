// Round trips and relay throughput of the running controller, each next to
// the plain loopback or pseudo-terminal figure it should stay close to.
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <benchmark/benchmark.h>

#include "PlinthRig.h"
#include "WirePackets.h"
#include "linkwire/LinkWire.h"
#include "plinth/platform/serial/PseudoTerminal.h"

using namespace linktest;
using namespace plinthtest;

namespace {

constexpr std::size_t kAnswerSize = 32;

void noDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

// One PLINTH for the whole run, with a client on each TCP port.
struct RunningController {
    PlinthRig rig;
    int normal = -1;
    int transfer = -1;

    RunningController() {
        if (!rig.start()) return;
        normal = rig.connectNormal();
        transfer = rig.connectTransfer();
        if (normal >= 0) noDelay(normal);
        if (transfer >= 0) exchangeOnce(transfer);
    }
    ~RunningController() {
        if (normal >= 0) ::close(normal);
        if (transfer >= 0) ::close(transfer);
    }
    static void exchangeOnce(int fd) {
        writeBytes(fd, packet("PING"));
        readAnswer(fd, 10000);
    }
    bool ok() const { return normal >= 0 && transfer >= 0; }
};

RunningController& controller() {
    static RunningController instance;
    return instance;
}

void BM_PingRoundTrip_Plinth(benchmark::State& state) {
    RunningController& c = controller();
    if (!c.ok()) {
        state.SkipWithError("PLINTH did not start");
        return;
    }
    const Bytes ping = packet("PING");
    for (auto _ : state) {
        writeBytes(c.normal, ping);
        if (readBytes(c.normal, kAnswerSize, 10000).size() != kAnswerSize) {
            state.SkipWithError("no answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PingRoundTrip_Plinth)->UseRealTime();

// Reads exactly count bytes from a blocking descriptor: false at its end.
bool readExactly(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, into + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeExactly(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A loopback listener on an ephemeral port.
int listenLoopback(std::uint16_t& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(s, 1);
    socklen_t size = sizeof(a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    return s;
}

// A server that only sends every 32-byte request straight back: one
// blocking read and one write per request, the least a round trip costs.
// A process of its own, as PLINTH is, so that each round trip crosses
// between address spaces in both.
class EchoServer {
public:
    EchoServer() {
        const int listener = listenLoopback(port_);
        child_ = ::fork();
        if (child_ == 0) {
            // Only plain system calls here: the parent may have threads.
            const int client = ::accept(listener, nullptr, nullptr);
            if (client >= 0) {
                noDelay(client);
                std::uint8_t request[kAnswerSize];
                for (;;) {
                    const ssize_t n = ::recv(client, request, sizeof(request), MSG_WAITALL);
                    if (n != static_cast<ssize_t>(sizeof(request)) || !writeExactly(client, request, sizeof(request)))
                        break;
                }
            }
            ::_exit(0);
        }
        ::close(listener);
    }
    ~EchoServer() {
        if (child_ <= 0) return;
        ::kill(child_, SIGTERM);  // also when no client came
        ::waitpid(child_, nullptr, 0);
    }
    bool ok() const { return child_ > 0; }
    std::uint16_t port() const { return port_; }

private:
    std::uint16_t port_ = 0;
    pid_t child_ = -1;
};

void BM_PingRoundTrip_EchoServer(benchmark::State& state) {
    EchoServer server;
    const int fd = server.ok() ? PlinthRig::connectTo(server.port(), 10000) : -1;
    if (fd < 0) {
        state.SkipWithError("no echo server");
        return;
    }
    noDelay(fd);
    const Bytes ping = packet("PING");
    for (auto _ : state) {
        writeBytes(fd, ping);
        if (readBytes(fd, kAnswerSize, 10000).size() != kAnswerSize) {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
}
BENCHMARK(BM_PingRoundTrip_EchoServer)->UseRealTime();

// A full DATA_TRANSFER packet from the PC: relayed to the transfer client,
// answered RE_RECEIVED and RE_SUCCESS on the USB link.
void BM_DataTransferRelay_UsbToTransferPort(benchmark::State& state) {
    RunningController& c = controller();
    if (!c.ok()) {
        state.SkipWithError("PLINTH did not start");
        return;
    }
    const Bytes request = packet("DATA_TRANSFER", Bytes(1968, 0x5A));
    for (auto _ : state) {
        writeBytes(c.rig.usbFd(), request);
        if (readBytes(c.transfer, request.size(), 10000).size() != request.size() ||
            readBytes(c.rig.usbFd(), 2 * kAnswerSize, 10000).size() != 2 * kAnswerSize) {
            state.SkipWithError("relay stalled");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_DataTransferRelay_UsbToTransferPort)->UseRealTime();

// The relay's work done by a plain process: each packet read from a
// pseudo-terminal (its header, then the payload the header announces),
// answered RE_RECEIVED there, copied whole to a TCP client, answered
// RE_SUCCESS. The same bytes in the same directions as PLINTH's relay.
void BM_PlainCopy_PseudoTerminalToSocket(benchmark::State& state) {
    plinth::serialline::PseudoTerminal usb;
    const int line = ::open(usb.path().c_str(), O_RDWR | O_NOCTTY);
    std::uint16_t port = 0;
    const int listener = listenLoopback(port);
    const int client = PlinthRig::connectTo(port, 10000);
    const int server = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (line < 0 || client < 0 || server < 0) {
        state.SkipWithError("no pseudo-terminal or loopback pair");
        return;
    }
    noDelay(server);
    const Bytes received = packet("RE_RECEIVED");
    const Bytes success = packet("RE_SUCCESS");
    // A process of its own, as PLINTH is; a packet without payload ends it.
    const pid_t copier = ::fork();
    if (copier == 0) {
        std::uint8_t buffer[linkwire::kMaxPacket];
        for (;;) {
            if (!readExactly(line, buffer, linkwire::kHeaderSize)) break;
            const std::uint32_t length = linkwire::payloadLength(buffer);
            if (length == 0 || length > linkwire::kMaxPayload ||
                !readExactly(line, buffer + linkwire::kHeaderSize, length))
                break;
            if (!writeExactly(line, received.data(), received.size()) ||
                !writeExactly(server, buffer, linkwire::kHeaderSize + length) ||
                !writeExactly(line, success.data(), success.size()))
                break;
        }
        ::_exit(0);
    }
    if (copier < 0) state.SkipWithError("no copier process");
    const Bytes request = packet("DATA_TRANSFER", Bytes(1968, 0x5A));
    for (auto _ : state) {
        if (copier < 0) break;
        writeBytes(usb.masterFd(), request);
        if (readBytes(client, request.size(), 10000).size() != request.size() ||
            readBytes(usb.masterFd(), 2 * kAnswerSize, 10000).size() != 2 * kAnswerSize) {
            state.SkipWithError("copy stalled");
            break;
        }
    }
    writeBytes(usb.masterFd(), packet("PING"));
    if (copier > 0) {
        if (state.error_occurred()) ::kill(copier, SIGTERM);  // a stalled one
        ::waitpid(copier, nullptr, 0);
    }
    ::close(line);
    ::close(client);
    ::close(server);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_PlainCopy_PseudoTerminalToSocket)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
