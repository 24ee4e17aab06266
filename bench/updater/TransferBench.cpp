// A multi-megabyte file from the PC tool through the real PLINTH to the
// transfer client, next to a bare copy between the same linked
// pseudo-terminals and to the stop-and-wait round trip of one file packet.
//
// The tool sends 1380 file bytes per acknowledged packet, so at a round
// trip of t seconds its protocol allows 1380 / t bytes per second; the
// transfer benchmark reports its share of that ("of_protocol"), with the
// round trip measured between its transfers in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "linkwire/CommandWords.h"
#include "EndToEndRig.h"
#include "LinkHarness.h"
#include "linkwire/PacketFramer.h"
#include "ScriptedDevice.h"
#include "linkwire/SubCommandWords.h"
#include "pcupdater/platform/TtyUsbPort.h"

using namespace updatertest;
using Clock = std::chrono::steady_clock;

namespace {

qint64 transferBytes() {
    if (const char* v = std::getenv("BENCH_TRANSFER_BYTES"); v && *v) return std::atoll(v);
    return 4 * 1024 * 1024;
}

struct Setup {
    EndToEndRig rig;
    bool started = false;

    bool ensureStarted() {
        if (!started) started = rig.start();
        return started;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

std::unique_ptr<pcupdater::platform::TtyUsbPort> openPort(const std::string& path) {
    int error = 0;
    return pcupdater::platform::TtyUsbPort::open(path, error);
}

// Bytes written at one end of the cable and read at the other, before
// PLINTH takes its end.
void BM_BareCopy(benchmark::State& state) {
    Setup& s = setup();
    if (s.started) {
        state.SkipWithError("PLINTH already holds the cable");
        return;
    }
    auto from = openPort(s.rig.toolPath());
    auto to = openPort(s.rig.devicePath());
    if (!from || !to) {
        state.SkipWithError("cable does not open");
        return;
    }
    const std::size_t size = static_cast<std::size_t>(transferBytes());
    const std::vector<std::uint8_t> bytes(size, 0x5A);
    for (auto _ : state) {
        std::thread reader([&] {
            std::vector<std::uint8_t> buffer(65536);
            std::size_t got = 0;
            while (got < size) {
                const auto r = to->read(buffer.data(), buffer.size(), std::chrono::milliseconds(5000));
                if (r.status != pcupdater::platform::ReadStatus::Data) break;
                got += r.count;
            }
        });
        int error = 0;
        from->write(bytes.data(), bytes.size(), std::chrono::milliseconds(60000), error);
        reader.join();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One file packet (a DATA_TRANSFER of 32 + 32 + 1380 bytes) and its two
// answers, by a plain client on the tool's end of the cable.
void BM_FilePacketRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ensureStarted()) {
        state.SkipWithError("PLINTH or the transfer client did not start");
        return;
    }
    auto port = openPort(s.rig.toolPath());
    if (!port) {
        state.SkipWithError("cable does not open");
        return;
    }
    const Bytes request = dataTransfer(linkwire::subcommand::SET_HIGHDOWN, 0, Bytes(1380, 0x33), 1);
    linkwire::PacketFramer framer;
    std::uint8_t buffer[256];
    bool failed = false;
    for (auto _ : state) {
        int error = 0;
        port->write(request.data(), request.size(), std::chrono::milliseconds(2000), error);
        for (int answers = 0; answers < 2 && !failed;) {
            const auto frame = framer.next(Clock::now());
            if (frame.outcome == linkwire::PacketFramer::Outcome::Packet) {
                framer.drop(frame.size, Clock::now());
                ++answers;
                continue;
            }
            const auto r = port->read(buffer, sizeof buffer, std::chrono::milliseconds(2000));
            if (r.status != pcupdater::platform::ReadStatus::Data) failed = true;
            framer.feed(buffer, r.count, Clock::now());
        }
    }
    if (failed) {
        state.SkipWithError("no answer");
        return;
    }
    port->close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilePacketRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

// The same round trip, measured between the transfers (alternating with
// them, so that both meet the machine in the same state); 0 when an answer
// does not come. Answers left over on the cable are read away first, and
// the first exchanges, which meet the cable just opened, are not timed.
double measureRoundTripSeconds(const std::string& path, int exchanges, int untimed) {
    auto port = openPort(path);
    if (!port) return 0;
    std::uint8_t buffer[256];
    while (port->read(buffer, sizeof buffer, std::chrono::milliseconds(20)).status ==
           pcupdater::platform::ReadStatus::Data) {
    }
    const Bytes request = dataTransfer(linkwire::subcommand::SET_HIGHDOWN, 0, Bytes(1380, 0x33), 1);
    linkwire::PacketFramer framer;
    Clock::time_point begin = Clock::now();
    for (int i = 0; i < untimed + exchanges; ++i) {
        if (i == untimed) begin = Clock::now();
        int error = 0;
        port->write(request.data(), request.size(), std::chrono::milliseconds(2000), error);
        for (int answers = 0; answers < 2;) {
            const auto frame = framer.next(Clock::now());
            if (frame.outcome == linkwire::PacketFramer::Outcome::Packet) {
                framer.drop(frame.size, Clock::now());
                ++answers;
                continue;
            }
            const auto r = port->read(buffer, sizeof buffer, std::chrono::milliseconds(2000));
            if (r.status != pcupdater::platform::ReadStatus::Data) return 0;
            framer.feed(buffer, r.count, Clock::now());
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count() / exchanges;
    port->close();
    return seconds;
}

// The tool's own transfer of one file, through ZentraCom, PLINTH and the
// transfer client, from queuing it to the end of its part. Each iteration
// measures the round trip with the cable to itself, then lets a fresh tool
// take the cable for one transfer and closes it again; a last round trip
// follows the last transfer. Each transfer's share of the protocol's rate
// is taken at the mean of the round trips just before and just after it;
// of_protocol is the median of those shares (of_protocol_min/_max their
// spread), tool_Bps the rate over all transfers.
void BM_ToolFileTransfer(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ensureStarted()) {
        state.SkipWithError("PLINTH or the transfer client did not start");
        return;
    }
    constexpr int kExchanges = 1000;
    constexpr int kUntimed = 20;
    const qint64 size = transferBytes();
    std::vector<double> roundTrips;
    std::vector<double> took;  // seconds of each transfer
    Clock::duration elapsed{};
    int failedParts = 0;
    for (auto _ : state) {
        const double roundTrip = measureRoundTripSeconds(s.rig.toolPath(), kExchanges, kUntimed);
        if (roundTrip <= 0) {
            state.SkipWithError("no round trip");
            return;
        }
        roundTrips.push_back(roundTrip);
        auto options = testOptions();
        options.readTimeoutMs = 2000;
        LinkHarness tool(s.rig.toolPath(), options);
        // The version request alone finds the device; the abort the window
        // sends ahead of it would add the tool's read time-out (2 s here)
        // to every iteration.
        bool found = tool.open();
        if (found) {
            tool.link().getDeviceVersion();
            found = eventually([&] { return tool.recorder().devicesFound() > 0; }, 20000);
        }
        if (!found) {
            state.SkipWithError("the tool did not find the device");
            return;
        }
        const QString path = tool.writeFile(QStringLiteral("big.exe"), size, 1);
        const auto begin = Clock::now();
        tool.link().sendFile(path, linkwire::subcommand::SET_MIREEXAM);
        if (!eventually([&] { return tool.recorder().nextParts() >= 1; }, 600000)) {
            state.SkipWithError("transfer did not finish");
            return;
        }
        const Clock::duration one = Clock::now() - begin;
        elapsed += one;
        took.push_back(std::chrono::duration<double>(one).count());
        failedParts += tool.recorder().failedParts();
        state.SetIterationTime(took.back());
    }
    const double last = measureRoundTripSeconds(s.rig.toolPath(), kExchanges, kUntimed);
    if (last <= 0) {
        state.SkipWithError("no round trip after the last transfer");
        return;
    }
    roundTrips.push_back(last);
    if (failedParts != 0) state.SkipWithError("a transfer failed");
    state.SetBytesProcessed(state.iterations() * size);
    std::vector<double> shares;
    for (std::size_t i = 0; i < took.size(); ++i) {
        const double roundTrip = (roundTrips[i] + roundTrips[i + 1]) / 2;
        shares.push_back((static_cast<double>(size) / took[i]) / (1380.0 / roundTrip));
    }
    std::sort(shares.begin(), shares.end());
    const std::size_t middle = shares.size() / 2;
    const double share = shares.size() % 2 ? shares[middle] : (shares[middle - 1] + shares[middle]) / 2;
    double sum = 0;
    for (double t : roundTrips) sum += t;
    const double roundTrip = sum / static_cast<double>(roundTrips.size());
    const double toolRate = static_cast<double>(size) * static_cast<double>(state.iterations()) /
                            std::chrono::duration<double>(elapsed).count();
    state.counters["round_trip_us"] = roundTrip * 1e6;
    state.counters["round_trip_min_us"] = *std::min_element(roundTrips.begin(), roundTrips.end()) * 1e6;
    state.counters["round_trip_max_us"] = *std::max_element(roundTrips.begin(), roundTrips.end()) * 1e6;
    state.counters["protocol_Bps"] = 1380.0 / roundTrip;
    state.counters["tool_Bps"] = toolRate;
    state.counters["of_protocol"] = share;
    state.counters["of_protocol_min"] = shares.front();
    state.counters["of_protocol_max"] = shares.back();
}
BENCHMARK(BM_ToolFileTransfer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    return benchfigures::runBenchmarks();
}
