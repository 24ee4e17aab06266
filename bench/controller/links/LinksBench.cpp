// Round trips and relay throughput of the running controller, each next to
// the plain loopback or pseudo-terminal figure it should stay close to.
//
// The ratios (BM_PingOverEcho, BM_CopyOverRelay) are steadiest with the
// whole run on one core (taskset -c N): every round trip then costs its
// system calls and process switches and nothing else, where on several
// cores the figure follows where the scheduler happens to wake each side.
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"
#include "PlinthRig.h"
#include "ProgramStop.h"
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

// One PING to its 32-byte answer on a connected socket: false when none came.
bool pingOnce(int fd, const Bytes& ping) {
    writeBytes(fd, ping);
    return readBytes(fd, kAnswerSize, 10000).size() == kAnswerSize;
}

void BM_PingRoundTrip_Plinth(benchmark::State& state) {
    RunningController& c = controller();
    if (!c.ok()) {
        state.SkipWithError("PLINTH did not start");
        return;
    }
    const Bytes ping = packet("PING");
    for (auto _ : state) {
        if (!pingOnce(c.normal, ping)) {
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
        if (child_ > 0) fd_ = PlinthRig::connectTo(port_, 10000);
        if (fd_ >= 0) noDelay(fd_);
    }
    ~EchoServer() {
        if (fd_ >= 0) ::close(fd_);
        if (child_ <= 0) return;
        testsupport::stopProgram(child_, SIGTERM, "the echo server");  // also when no client came
    }
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;
    // The client's end, connected: -1 when the server did not start.
    int client() const { return fd_; }

private:
    std::uint16_t port_ = 0;
    pid_t child_ = -1;
    int fd_ = -1;
};

void BM_PingRoundTrip_EchoServer(benchmark::State& state) {
    EchoServer server;
    if (server.client() < 0) {
        state.SkipWithError("no echo server");
        return;
    }
    const Bytes ping = packet("PING");
    for (auto _ : state) {
        if (!pingOnce(server.client(), ping)) {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PingRoundTrip_EchoServer)->UseRealTime();

// A full DATA_TRANSFER packet from the PC: relayed to the transfer client,
// answered RE_RECEIVED and RE_SUCCESS on the USB link.
bool relayOnce(RunningController& c, const Bytes& request) {
    writeBytes(c.rig.usbFd(), request);
    return readBytes(c.transfer, request.size(), 10000).size() == request.size() &&
           readBytes(c.rig.usbFd(), 2 * kAnswerSize, 10000).size() == 2 * kAnswerSize;
}

Bytes transferPacket() { return packet("DATA_TRANSFER", Bytes(1968, 0x5A)); }

void BM_DataTransferRelay_UsbToTransferPort(benchmark::State& state) {
    RunningController& c = controller();
    if (!c.ok()) {
        state.SkipWithError("PLINTH did not start");
        return;
    }
    const Bytes request = transferPacket();
    for (auto _ : state) {
        if (!relayOnce(c, request)) {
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
class PlainCopier {
public:
    PlainCopier() {
        line_ = ::open(usb_.path().c_str(), O_RDWR | O_NOCTTY);
        std::uint16_t port = 0;
        const int listener = listenLoopback(port);
        client_ = PlinthRig::connectTo(port, 10000);
        server_ = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        if (line_ < 0 || client_ < 0 || server_ < 0) return;
        noDelay(server_);
        const Bytes received = packet("RE_RECEIVED");
        const Bytes success = packet("RE_SUCCESS");
        // A process of its own, as PLINTH is; a packet without payload ends it.
        copier_ = ::fork();
        if (copier_ == 0) {
            std::uint8_t buffer[linkwire::kMaxPacket];
            for (;;) {
                if (!readExactly(line_, buffer, linkwire::kHeaderSize)) break;
                const std::uint32_t length = linkwire::payloadLength(buffer);
                if (length == 0 || length > linkwire::kMaxPayload ||
                    !readExactly(line_, buffer + linkwire::kHeaderSize, length))
                    break;
                if (!writeExactly(line_, received.data(), received.size()) ||
                    !writeExactly(server_, buffer, linkwire::kHeaderSize + length) ||
                    !writeExactly(line_, success.data(), success.size()))
                    break;
            }
            ::_exit(0);
        }
    }
    ~PlainCopier() {
        if (copier_ > 0) {
            writeBytes(usb_.masterFd(), packet("PING"));
            int status = 0;
            if (stalled_ || !testsupport::waitForEnd(copier_, 10000, status))
                testsupport::stopProgram(copier_, SIGTERM, "the plain copier");
        }
        if (line_ >= 0) ::close(line_);
        if (client_ >= 0) ::close(client_);
        if (server_ >= 0) ::close(server_);
    }
    PlainCopier(const PlainCopier&) = delete;
    PlainCopier& operator=(const PlainCopier&) = delete;

    bool ok() const { return copier_ > 0; }
    bool copyOnce(const Bytes& request) {
        writeBytes(usb_.masterFd(), request);
        const bool copied = readBytes(client_, request.size(), 10000).size() == request.size() &&
                            readBytes(usb_.masterFd(), 2 * kAnswerSize, 10000).size() == 2 * kAnswerSize;
        if (!copied) stalled_ = true;
        return copied;
    }

private:
    plinth::serialline::PseudoTerminal usb_;
    int line_ = -1;
    int client_ = -1;
    int server_ = -1;
    pid_t copier_ = -1;
    bool stalled_ = false;
};

void BM_PlainCopy_PseudoTerminalToSocket(benchmark::State& state) {
    PlainCopier copier;
    if (!copier.ok()) {
        state.SkipWithError("no pseudo-terminal, loopback pair or copier process");
        return;
    }
    const Bytes request = transferPacket();
    for (auto _ : state) {
        if (!copier.copyOnce(request)) {
            state.SkipWithError("copy stalled");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_PlainCopy_PseudoTerminalToSocket)->UseRealTime();

// The figures the controller is held to, each a ratio of PLINTH's time over
// its bare comparison's for the same work, taken in one run: blocks of
// exchanges with PLINTH and with the comparison alternate, so that both meet
// the machine in the same state, and the counter is the median of the
// blocks' ratios (goals: PING at most 1.2 times the echo; the relay at least
// 0.8 of the plain copy's rate, relay_of_copy).
constexpr int kBlock = 200;

template <typename Exchange>
double timeBlock(Exchange&& exchange, bool& ok) {
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock && ok; ++i) ok = exchange();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

using benchfigures::median;

template <typename Ours, typename Bare>
void interleave(benchmark::State& state, Ours&& ours, Bare&& bare, const char* counter, bool bareOverOurs) {
    std::vector<double> ratios;
    double oursTotal = 0, bareTotal = 0;
    bool ok = true;
    for (auto _ : state) {
        const double o = timeBlock(ours, ok);
        const double b = timeBlock(bare, ok);
        if (!ok) {
            state.SkipWithError("an exchange failed");
            return;
        }
        oursTotal += o;
        bareTotal += b;
        ratios.push_back(bareOverOurs ? b / o : o / b);
    }
    const double blocks = static_cast<double>(state.iterations());
    state.counters[counter] = median(ratios);
    state.counters["plinth_us"] = oursTotal * 1e6 / blocks / kBlock;
    state.counters["bare_us"] = bareTotal * 1e6 / blocks / kBlock;
}

void BM_PingOverEcho(benchmark::State& state) {
    RunningController& c = controller();
    EchoServer server;
    if (!c.ok() || server.client() < 0) {
        state.SkipWithError("PLINTH or the echo server did not start");
        return;
    }
    const Bytes ping = packet("PING");
    interleave(
        state, [&] { return pingOnce(c.normal, ping); }, [&] { return pingOnce(server.client(), ping); },
        "ping_over_echo", false);
}
BENCHMARK(BM_PingOverEcho)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CopyOverRelay(benchmark::State& state) {
    RunningController& c = controller();
    PlainCopier copier;
    if (!c.ok() || !copier.ok()) {
        state.SkipWithError("PLINTH or the plain copier did not start");
        return;
    }
    const Bytes request = transferPacket();
    interleave(
        state, [&] { return relayOnce(c, request); }, [&] { return copier.copyOnce(request); }, "relay_of_copy", true);
}
BENCHMARK(BM_CopyOverRelay)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchfigures::benchmarkMain(argc, argv); }
