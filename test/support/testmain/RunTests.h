#pragma once
// The end of every test program's main: RUN_ALL_TESTS, with a skip told
// apart from a pass by the exit code. ctest runs one test per process and
// counts it skipped by that code alone (SKIP_RETURN_CODE, mirelta_test): a
// "[  SKIPPED ]" line in the output could as well come from a child the test
// started, and would hide the test's own failure. A run whose every test
// skipped, none failing, ends with kSkippedExitCode; anything else as
// RUN_ALL_TESTS says. Whatever runs after main (the leak check of the ASan
// build) still ends a skipped run with its own failure.
#include <gtest/gtest.h>

namespace testsupport {

constexpr int kSkippedExitCode = 77;

inline int runTests() {
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        return kSkippedExitCode;
    return result;
}

}  // namespace testsupport
