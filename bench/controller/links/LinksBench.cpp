// Round trips and relay throughput of the running controller, each next to
// the plain loopback or pseudo-terminal figure it should stay close to.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "WirePackets.h"
#include "PlinthRig.h"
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

// A server that only sends every 32-byte request straight back.
class EchoServer {
public:
    EchoServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(listen_, 1);
        socklen_t size = sizeof(a);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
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
        for (;;) {
            const Bytes request = readBytes(client, kAnswerSize, 60000);
            if (request.size() != kAnswerSize || !writeBytes(client, request)) break;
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

// The same bytes copied by a plain thread from one pseudo-terminal to another.
void BM_PlainCopy_BetweenPseudoTerminals(benchmark::State& state) {
    plinth::serialline::PseudoTerminal in, out;
    const int inSide = ::open(in.path().c_str(), O_RDWR | O_NOCTTY);
    const int outSide = ::open(out.path().c_str(), O_RDWR | O_NOCTTY);
    std::atomic<bool> stop{false};
    std::thread copier([&] {
        std::uint8_t buffer[4096];
        while (!stop) {
            pollfd p{inSide, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::read(inSide, buffer, sizeof(buffer));
            if (n > 0) writeBytes(outSide, Bytes(buffer, buffer + n));
        }
    });
    const Bytes request = packet("DATA_TRANSFER", Bytes(1968, 0x5A));
    for (auto _ : state) {
        writeBytes(in.masterFd(), request);
        if (readBytes(out.masterFd(), request.size(), 10000).size() != request.size()) {
            state.SkipWithError("copy stalled");
            break;
        }
    }
    stop = true;
    copier.join();
    ::close(inSide);
    ::close(outSide);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_PlainCopy_BetweenPseudoTerminals)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
