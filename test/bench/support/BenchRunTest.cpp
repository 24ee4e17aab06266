// The run every benchmark program ends with: an error that a benchmark met
// ends the program with a code other than 0 and names the error on standard
// error, so that the suite's test of the program fails; a run without one
// ends with 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

struct RunCase {
    const char* name;
    const char* filter;
    int exitCode;
    const char* named;  // on standard error; "": no benchmark named there
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class BenchRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(BenchRun, EndsWithACodeThatTellsWhetherARunMetAnError) {
    const RunCase& c = GetParam();
    testsupport::TempDir folder("bench-run");
    ASSERT_FALSE(folder.path().empty());
    const std::string errors = folder / "stderr";
    testsupport::ChildProcess probe;
    testsupport::ChildProcess::Options options;
    options.argv = {BENCH_RUN_PROBE, std::string("--benchmark_filter=") + c.filter};
    options.pipeOutput = true;  // the table, apart from what goes to standard error
    options.logFile = errors;
    ASSERT_TRUE(probe.start(options));
    // The probe's table is small; its pipe never fills.
    EXPECT_EQ(c.exitCode, probe.waitExit(60000));
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    // Standard error also holds the library's context (the machine, its
    // load); of the benchmarks only an error speaks there.
    if (*c.named)
        EXPECT_NE(text.str().find(c.named), std::string::npos) << text.str();
    else
        EXPECT_EQ(text.str().find("BM_"), std::string::npos) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, BenchRun,
                         ::testing::Values(RunCase{"AnError", "BM_MeetsAnError", 1,
                                                   "BM_MeetsAnError: the sample exam has no acuity step to copy"},
                                           RunCase{"AnErrorBesideAGoodRun", ".", 1,
                                                   "BM_MeetsAnError: the sample exam has no acuity step to copy"},
                                           RunCase{"NoError", "BM_Measures", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
