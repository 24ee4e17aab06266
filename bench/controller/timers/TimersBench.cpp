// The time from a soft timer's expiry to its flag, on the real tick thread:
// a one-shot timer of 5 ms is started again and again, each start at a
// random point of a millisecond, and its callback notes when it set the
// flag. Two figures each as a median and a 99th percentile, in
// microseconds: from the tick's own expiry (the millisecond boundary by
// which the timer's period has passed since its start) and from its start
// plus its period, which adds the up to 1 ms of that rounding.
//
//   bench_timers [--expiries=N] [--smoke] [benchmark options]
//
// 1,000 expiries unless --expiries says otherwise; --smoke (the suite's run)
// measures 20. BM_CatchUpAfterStall times one catch-up after a stall.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"
#include "plinth/timers/SoftTimers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kTimer = 5;
constexpr std::uint32_t kPeriodMs = 5;

int expiries = 1000;

std::atomic<std::int64_t> flaggedAtUs{0};

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

void noteFlag() {
    flaggedAtUs = nowUs();
    plinth::timerFlags[kTimer] = 1;
}

// The p-th percentile as the figures take it: the value below which that
// share of the samples lie, the nearest one.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_ExpiryToFlag(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<double> fromExpiry, fromPeriod;
    std::minstd_rand random(49);
    std::uniform_int_distribution<int> phaseUs(0, 999);
    if (plinth::timerCreate(kTimer, kPeriodMs, plinth::kTimerOneShot, noteFlag) != 0) {
        state.SkipWithError("the timer could not be created");
        return;
    }
    for (auto _ : state) {
        fromExpiry.clear();
        fromPeriod.clear();
        while (static_cast<int>(fromExpiry.size()) < count) {
            std::this_thread::sleep_for(std::chrono::microseconds(phaseUs(random)));
            plinth::timerFlags[kTimer] = 0;
            const std::int64_t startUs = nowUs();
            plinth::timerStart(kTimer);
            const std::int64_t startedUs = nowUs();
            // The loop's way: one wait until it should have fired, then
            // short ones.
            std::this_thread::sleep_until(Clock::time_point(std::chrono::microseconds(startUs)) +
                                          std::chrono::milliseconds(kPeriodMs + 2));
            while (plinth::timerFlags[kTimer] == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A start whose clock readings straddle a millisecond boundary
            // has no one expiry to measure from.
            const std::int64_t firstMs = (startUs + 999) / 1000;
            if ((startedUs + 999) / 1000 != firstMs) continue;
            const std::int64_t expiryUs = (firstMs + kPeriodMs) * 1000;
            fromExpiry.push_back(static_cast<double>(flaggedAtUs - expiryUs));
            fromPeriod.push_back(static_cast<double>(flaggedAtUs - (startUs + kPeriodMs * 1000)));
        }
    }
    plinth::timerShutdown();
    state.counters["expiry_to_flag_median_us"] = percentile(fromExpiry, 50);
    state.counters["expiry_to_flag_p99_us"] = percentile(fromExpiry, 99);
    state.counters["period_to_flag_median_us"] = percentile(fromPeriod, 50);
    state.counters["period_to_flag_p99_us"] = percentile(fromPeriod, 99);
    state.counters["early"] =
        static_cast<double>(std::count_if(fromPeriod.begin(), fromPeriod.end(), [](double us) { return us < 0; }));
}

// The catch-up after a stall of the whole program, or a jump of the clock:
// every slot a periodic timer of 1 ms, the tick's clock in the benchmark's
// hand, and one catch-up over the stall's milliseconds. Its time (catch_up_us)
// stays that of a few calls per timer however long the stall, as each fires
// once (firings: one per timer).
std::atomic<std::uint64_t> stallFirings{0};
void countStallFiring() { ++stallFirings; }

void BM_CatchUpAfterStall(benchmark::State& state) {
    const auto stallMs = static_cast<std::uint64_t>(state.range(0));
    plinth::timerSetManualTick(true);
    plinth::timerReset();
    double totalUs = 0;
    std::uint64_t firings = 0;
    std::uint64_t nowMs = 1000;
    plinth::timerSetManualClock(nowMs * 1000);
    for (std::uint8_t id = 0; id < plinth::kTimerCount; ++id) {
        if (plinth::timerCreate(id, 1, plinth::kTimerPeriodic, countStallFiring) != 0 || plinth::timerStart(id) != 0) {
            state.SkipWithError("the timers could not be started");
            plinth::timerReset();
            plinth::timerSetManualTick(false);
            return;
        }
    }
    for (auto _ : state) {
        stallFirings = 0;
        nowMs += stallMs;
        plinth::timerSetManualClock(nowMs * 1000);
        const Clock::time_point start = Clock::now();
        plinth::timerCatchUp();
        totalUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        firings += stallFirings;
    }
    plinth::timerReset();
    plinth::timerSetManualTick(false);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["catch_up_us"] = totalUs / iterations;
    state.counters["firings"] = static_cast<double>(firings) / iterations;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    std::vector<char*> arguments = benchfigures::withoutSmoke(argc, argv, smoke);
    if (smoke) expiries = 20;
    benchfigures::takeNumberOption(arguments, "--expiries", expiries);
    expiries = std::max(1, expiries);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("BM_ExpiryToFlag", BM_ExpiryToFlag)
        ->Arg(expiries)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // A stall of 1 s and one of 49 days.
    benchmark::RegisterBenchmark("BM_CatchUpAfterStall", BM_CatchUpAfterStall)
        ->Arg(1000)
        ->Arg(49ll * 24 * 3600 * 1000)
        ->Iterations(smoke ? 3 : 100)
        ->Unit(benchmark::kMicrosecond);
    return benchfigures::runBenchmarks();
}
