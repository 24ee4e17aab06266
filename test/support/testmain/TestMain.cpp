// The main of the test programs without Qt (mirelta_test links it in place of
// GoogleTest's own): GoogleTest's, with a run whose every test skipped
// ending with the skip's exit code.
#include <gtest/gtest.h>

#include "RunTests.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
