#include "BenchRun.h"

#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchfigures {
namespace {

// The display the arguments chose, and a note of every run that met an
// error on its way there. The display is the library's own, kept for the
// whole program: it is not this one's to delete.
class ErrorNoting : public benchmark::BenchmarkReporter {
public:
    explicit ErrorNoting(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) errors_.push_back(run.benchmark_name() + ": " + run.error_message);
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    benchmark::BenchmarkReporter* display_;
    std::vector<std::string> errors_;
};

}  // namespace

int runBenchmarks() {
    ErrorNoting reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();
    for (const std::string& error : reporter.errors()) std::cerr << error << '\n';
    return reporter.errors().empty() ? 0 : 1;
}

int benchmarkMain(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    return runBenchmarks();
}

}  // namespace benchfigures
