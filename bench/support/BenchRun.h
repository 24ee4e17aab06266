#pragma once
// How every benchmark program runs its benchmarks and ends: a run that met
// an error (SkipWithError) makes the program end with 1, so that the
// suite's test of it fails, naming the error, instead of passing on a
// figure that was never measured.
namespace benchfigures {

// Runs the benchmarks that benchmark::Initialize left chosen, shown as the
// arguments asked (--benchmark_format, --benchmark_out), then shuts the
// library down. 0 when every run went through; 1 when any met an error,
// after one line on standard error for each: "<benchmark>: <error>".
int runBenchmarks();

// The whole main of a program whose benchmarks need nothing of their own
// before they run: BENCHMARK_MAIN's work, ending as runBenchmarks does.
int benchmarkMain(int argc, char** argv);

}  // namespace benchfigures
