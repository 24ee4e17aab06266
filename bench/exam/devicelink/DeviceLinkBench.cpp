// Device link against a stand-in controller that answers RE_RECEIVED and
// RE_SUCCESS at once on loopback.
#include "devicelink/link/ZentraCom.h"
#include "standins/ScriptedController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kCommandsPerIteration = 100;
const char kPattern[4] = {1, 2, 3, 4};

struct LinkSetup {
    standin::ScriptedController controller;
    QObject window;
    std::unique_ptr<ZentraCom> link;

    LinkSetup() {
        LinkEndpoints endpoints;
        endpoints.passThroughPort = 0;
        link = std::make_unique<ZentraCom>(&window, true, QStringLiteral("127.0.0.1"), controller.port(), endpoints);
        link->start();
        while (!(link->online.load() && link->state() == ZentraCom::State::idle)) QThread::msleep(1);
    }
    ~LinkSetup() {
        link->setExitCmd();
        link->wait();
    }
    void waitIdle() {
        while (link->state() != ZentraCom::State::idle || !link->queuedPackets().isEmpty()) QThread::usleep(50);
    }
};

LinkSetup& linkSetup() {
    static LinkSetup setup;
    return setup;
}

void BM_LinkCommands(benchmark::State& state) {
    LinkSetup& s = linkSetup();
    s.waitIdle();
    std::size_t sent = s.controller.requestCount();
    for (auto _ : state) {
        for (int i = 0; i < kCommandsPerIteration; ++i) s.link->switchLeds(kPattern);
        sent += kCommandsPerIteration;
        if (!s.controller.waitForRequests(sent, 60000)) state.SkipWithError("controller stand-in not reached");
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}
BENCHMARK(BM_LinkCommands)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same exchanges by a plain blocking client: write the request, read
// the two answers.
class BareClient {
public:
    explicit BareClient(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("connect failed");
        }
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const ComPacket request(ComCommand::SWITCH_LEDS, kPattern, 4);
        request_.assign(request.getPacket(), request.getPacket() + request.getPacketSize());
    }
    ~BareClient() { ::close(fd_); }

    bool exchange() {
        if (::send(fd_, request_.data(), request_.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request_.size())) {
            return false;
        }
        char answers[64];
        std::size_t got = 0;
        while (got < sizeof answers) {
            const ssize_t n = ::recv(fd_, answers + got, sizeof answers - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::vector<char> request_;
};

void BM_BareSocketCommands(benchmark::State& state) {
    static standin::ScriptedController controller;
    static BareClient client(controller.port());
    for (auto _ : state) {
        for (int i = 0; i < kCommandsPerIteration; ++i) {
            if (!client.exchange()) state.SkipWithError("exchange failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}
BENCHMARK(BM_BareSocketCommands)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From queuing a command on an idle link to its last byte arriving at the
// controller stand-in.
void BM_QueueToWire(benchmark::State& state) {
    LinkSetup& s = linkSetup();
    double worst = 0;
    for (auto _ : state) {
        s.waitIdle();
        QThread::usleep(2000);  // the link is asleep in its idle wait now
        const std::size_t before = s.controller.requestCount();
        const auto queued = standin::Clock::now();
        s.link->switchLeds(kPattern);
        if (!s.controller.waitForRequests(before + 1, 60000)) state.SkipWithError("controller stand-in not reached");
        const auto arrived = s.controller.requestTimes().at(before);
        const double seconds = std::chrono::duration<double>(arrived - queued).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_QueueToWire)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

// From the controller's final answer to the next queued command arriving.
void BM_NextAfterFinalAnswer(benchmark::State& state) {
    LinkSetup& s = linkSetup();
    double worst = 0;
    for (auto _ : state) {
        s.waitIdle();
        const std::size_t before = s.controller.requestCount();
        s.link->switchLeds(kPattern);
        s.link->switchLeds(kPattern);
        if (!s.controller.waitForRequests(before + 2, 60000)) state.SkipWithError("controller stand-in not reached");
        const auto answered = s.controller.reactionEndTimes().at(before);
        const auto next = s.controller.requestTimes().at(before + 1);
        const double seconds = std::chrono::duration<double>(next - answered).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_NextAfterFinalAnswer)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
