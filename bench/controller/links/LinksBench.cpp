// Round trips and relay throughput of the running controller, each next to
// the plain loopback or pseudo-terminal figure it should stay close to.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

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
class EchoServer {
public:
    EchoServer() {
        listen_ = listenLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~EchoServer() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
    }
    std::uint16_t port() const { return port_; }

private:
    void serve() {
        const int client = ::accept(listen_, nullptr, nullptr);
        if (client < 0) return;
        noDelay(client);
        std::uint8_t request[kAnswerSize];
        for (;;) {
            const ssize_t n = ::recv(client, request, sizeof(request), MSG_WAITALL);
            if (n != static_cast<ssize_t>(sizeof(request)) || !writeExactly(client, request, sizeof(request))) break;
        }
        ::close(client);
    }
    int listen_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

void BM_PingRoundTrip_EchoServer(benchmark::State& state) {
    EchoServer server;
    const int fd = PlinthRig::connectTo(server.port(), 10000);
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

// The relay's work done by a plain thread: each packet read from a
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
    std::atomic<bool> stop{false};
    std::thread copier([&] {
        std::uint8_t buffer[linkwire::kMaxPacket];
        for (;;) {
            if (!readExactly(line, buffer, linkwire::kHeaderSize) || stop) return;
            const std::uint32_t length = linkwire::payloadLength(buffer);
            if (length > linkwire::kMaxPayload || !readExactly(line, buffer + linkwire::kHeaderSize, length)) return;
            if (!writeExactly(line, received.data(), received.size()) ||
                !writeExactly(server, buffer, linkwire::kHeaderSize + length) ||
                !writeExactly(line, success.data(), success.size()))
                return;
        }
    });
    const Bytes request = packet("DATA_TRANSFER", Bytes(1968, 0x5A));
    for (auto _ : state) {
        writeBytes(usb.masterFd(), request);
        if (readBytes(client, request.size(), 10000).size() != request.size() ||
            readBytes(usb.masterFd(), 2 * kAnswerSize, 10000).size() != 2 * kAnswerSize) {
            state.SkipWithError("copy stalled");
            break;
        }
    }
    stop = true;
    writeBytes(usb.masterFd(), packet("PING"));  // wakes the copier, which then ends
    copier.join();
    ::close(line);
    ::close(client);
    ::close(server);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_PlainCopy_PseudoTerminalToSocket)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
