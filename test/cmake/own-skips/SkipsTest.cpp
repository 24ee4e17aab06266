#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(Outcome, FailsWithAChildsSkipLines) {
    // A child's own GoogleTest lines for a test it skipped.
    std::system(
        "printf '[  SKIPPED ] Child.Test (0 ms)\\n[  PASSED  ] 0 tests.\\n[  SKIPPED ] 1 test, listed below:\\n"
        "[  SKIPPED ] Child.Test\\n'");
    ADD_FAILURE() << "the test's own failure";
}

TEST(Outcome, Skips) { GTEST_SKIP() << "the test's own skip"; }

// A skip that does not say why fails.
TEST(Outcome, SkipsWithoutAWord) { GTEST_SKIP(); }

TEST(Outcome, Passes) { SUCCEED(); }

// Run without root's rights: no user id of root's, no capability.
TEST(Rights, AreNotRoots) {
    EXPECT_NE(0u, ::geteuid());
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0) EXPECT_EQ("CapEff:\t0000000000000000", line);
}
