// A benchmark program in miniature, ended by the shared run: one benchmark
// meets an error before it measures anything, the other measures nothing
// worth a figure. The test chooses either with --benchmark_filter.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

namespace {

void BM_Measures(benchmark::State& state) {
    int sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += 1);
}

void BM_MeetsAnError(benchmark::State& state) {
    state.SkipWithError("the sample exam has no acuity step to copy");
    for (auto _ : state) {
    }
}

}  // namespace

BENCHMARK(BM_Measures)->Iterations(10);
BENCHMARK(BM_MeetsAnError);

int main(int argc, char** argv) { return benchfigures::benchmarkMain(argc, argv); }
