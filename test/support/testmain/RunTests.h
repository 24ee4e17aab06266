#pragma once
// The end of every test program's main: RUN_ALL_TESTS, with a skip told
// apart from a pass by the exit code. ctest runs one test per process and
// counts it skipped by that code alone (SKIP_RETURN_CODE, mirelta_test): a
// "[  SKIPPED ]" line in the output could as well come from a child the test
// started, and would hide the test's own failure. A run whose every test
// skipped, none failing, ends with kSkippedExitCode; anything else as
// RUN_ALL_TESTS says. Whatever runs after main (the leak check of the ASan
// build) still ends a skipped run with its own failure.
//
// A skip says why: a test skipped without a word (a bare GTEST_SKIP()) would
// leave its stage green with nothing to tell a machine that lacks something
// from a test that lost its check. Such a run fails, naming the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace testsupport {

constexpr int kSkippedExitCode = 77;

// Whether the test skipped with an empty message (blanks alone say nothing).
inline bool skippedWithoutAWord(const ::testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.skipped() && std::string(part.message()).find_first_not_of(" \t\r\n") == std::string::npos)
            return true;
    }
    return false;
}

inline int runTests() {
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    // A failed run fails anyway, and GoogleTest itself skips without a
    // message what follows a failure (--gtest_fail_fast).
    if (result != 0) return result;
    bool silent = false;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.should_run() || !skippedWithoutAWord(*test.result())) continue;
            std::fprintf(stderr, "%s.%s: skipped without saying why (GTEST_SKIP() << \"why\")\n", suite.name(),
                         test.name());
            silent = true;
        }
    }
    if (silent) return 1;
    if (unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count()) return kSkippedExitCode;
    return result;
}

}  // namespace testsupport
