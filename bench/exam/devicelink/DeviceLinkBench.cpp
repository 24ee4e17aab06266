// Device link against a stand-in controller that answers RE_RECEIVED and
// RE_SUCCESS at once on loopback.
#include "devicelink/link/ZentraCom.h"
#include "linkwire/LinkWire.h"
#include "standins/ScriptedController.h"

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"

#include <QCoreApplication>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kCommandsPerIteration = 100;
const char kPattern[4] = {1, 2, 3, 4};

struct LinkSetup {
    standin::ScriptedController controller;
    QObject window;
    std::unique_ptr<ZentraCom> link;
    // Commands the link has finished (each one ends in the idle state), so
    // that a block of commands is timed until its last final answer has been
    // read, as the bare client's is, and nobody wakes on each request.
    std::mutex finishedMutex;
    std::condition_variable finishedChanged;
    std::atomic<std::size_t> finished{0};
    std::atomic<std::size_t> awaited{SIZE_MAX};

    LinkSetup() {
        LinkEndpoints endpoints;
        endpoints.passThroughPort = 0;
        link = std::make_unique<ZentraCom>(&window, true, QStringLiteral("127.0.0.1"), controller.port(), endpoints);
        link->setStateObserver([this](ZentraCom::State state) {
            if (state != ZentraCom::State::idle) return;
            if (finished.fetch_add(1) + 1 < awaited.load()) return;
            std::lock_guard<std::mutex> lock(finishedMutex);
            finishedChanged.notify_all();
        });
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
    // Queues `count` commands on the idle link and returns once the link has
    // read the final answer of each.
    bool runCommands(int count) {
        const std::size_t target = finished.load() + static_cast<std::size_t>(count);
        awaited.store(target);
        for (int i = 0; i < count; ++i) link->switchLeds(kPattern);
        std::unique_lock<std::mutex> lock(finishedMutex);
        const bool done =
            finishedChanged.wait_for(lock, std::chrono::seconds(60), [&] { return finished.load() >= target; });
        awaited.store(SIZE_MAX);
        return done;
    }
};

LinkSetup& linkSetup() {
    static LinkSetup setup;
    return setup;
}

void BM_LinkCommands(benchmark::State& state) {
    LinkSetup& s = linkSetup();
    s.waitIdle();
    for (auto _ : state) {
        if (!s.runCommands(kCommandsPerIteration)) state.SkipWithError("controller stand-in not reached");
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}
BENCHMARK(BM_LinkCommands)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same exchanges by a plain blocking client: a new packet for each
// command, as the link's sender builds it, written at once; then the
// answers read header by header until RE_SUCCESS, each checked as the link
// checks it.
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
    }
    ~BareClient() { ::close(fd_); }

    bool exchange() {
        const auto request = std::make_unique<ComPacket>(ComCommand::SWITCH_LEDS, kPattern, 4);
        const auto size = static_cast<std::size_t>(request->getPacketSize());
        if (::send(fd_, request->getPacket(), size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) return false;
        for (;;) {
            while (buffered_ < linkwire::kHeaderSize) {
                const ssize_t n = ::recv(fd_, buffer_ + buffered_, sizeof buffer_ - buffered_, 0);
                if (n <= 0) return false;
                buffered_ += static_cast<std::size_t>(n);
            }
            const ComPacket answer(buffer_);
            buffered_ -= linkwire::kHeaderSize;
            std::memmove(buffer_, buffer_ + linkwire::kHeaderSize, buffered_);
            if (!answer.isValid()) return false;
            if (answer.getCommand() == ComCommand::RE_SUCCESS) return true;
            if (answer.getCommand() != ComCommand::RE_RECEIVED) return false;
        }
    }

private:
    int fd_ = -1;
    char buffer_[256];
    std::size_t buffered_ = 0;
};

BareClient& bareClient() {
    static standin::ScriptedController controller;
    static BareClient client(controller.port());
    return client;
}

void BM_BareSocketCommands(benchmark::State& state) {
    BareClient& client = bareClient();
    for (auto _ : state) {
        for (int i = 0; i < kCommandsPerIteration; ++i) {
            if (!client.exchange()) state.SkipWithError("exchange failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}
BENCHMARK(BM_BareSocketCommands)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in turn, a block of commands each, within every iteration: the
// iteration's time is the link's, and `link_over_bare` the median over the
// iterations of the link's time for its block over the bare client's for
// the block next to it, so that a stall from elsewhere on the machine
// weighs no more than one iteration.
void BM_LinkOverBare(benchmark::State& state) {
    LinkSetup& s = linkSetup();
    BareClient& client = bareClient();
    s.waitIdle();
    std::vector<double> ratios;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto linkStart = std::chrono::steady_clock::now();
        if (!s.runCommands(kCommandsPerIteration)) state.SkipWithError("controller stand-in not reached");
        const auto bareStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kCommandsPerIteration; ++i) {
            if (!client.exchange()) state.SkipWithError("exchange failed");
        }
        const auto bareEnd = std::chrono::steady_clock::now();
        const double link = std::chrono::duration<double>(bareStart - linkStart).count();
        const double bare = std::chrono::duration<double>(bareEnd - bareStart).count();
        bareSeconds += bare;
        if (bare > 0) ratios.push_back(link / bare);
        state.SetIterationTime(link);
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
    if (!ratios.empty()) {
        state.counters["link_over_bare"] = benchfigures::median(ratios);
        state.counters["bare_us"] = bareSeconds * 1e6 / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_LinkOverBare)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
    return benchfigures::runBenchmarks();
}
