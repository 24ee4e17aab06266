// private-run: starts a test program in namespaces of its own.
//
//   private-run [--network] [--terminals-or-skip] -- program [arguments...]
//
// Every test program runs through it (ctest's launcher of the test
// targets): the program gets a devpts instance of its own, so that no other
// test can reopen one of its pseudo-terminals by path, and it reaches no one
// else's; with --network also a network of its own, only loopback, for the
// device's fixed ports. Where the system allows neither (not root, no user
// namespaces) the program runs in the shared ones, told why in the
// environment (MIRELTA_SHARED_TERMINALS, MIRELTA_SHARED_NETWORK); with
// --terminals-or-skip a test run then does not start at all and reports a
// skip with the reason, as the test could otherwise read a terminal of
// another test (TIOCEXCL keeps no root out). Listing the tests always runs.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PrivateNetwork.h"

namespace {

bool listsTests(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: private-run [--network] [--terminals-or-skip] -- program [arguments...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool network = false;
    bool terminalsOrSkip = false;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--network") == 0)
            network = true;
        else if (std::strcmp(argv[first], "--terminals-or-skip") == 0)
            terminalsOrSkip = true;
        else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else
            return usage();
    }
    if (first >= argc) return usage();
    char** program = argv + first;
    const int programArgc = argc - first;

    std::string why;
    if (network && !testsupport::enterPrivateNetwork(why)) {
        ::setenv(testsupport::kSharedNetworkVariable, why.c_str(), 1);
        why.clear();
    }
    if (!testsupport::enterPrivateTerminals(why)) {
        if (terminalsOrSkip && !listsTests(programArgc, program)) {
            // The form ctest's skip expression for Google Test matches.
            std::printf(
                "[  SKIPPED ] no pseudo-terminals of its own here (%s): a terminal another test "
                "reopens by path could be one of this test's\n",
                why.c_str());
            return 0;
        }
        ::setenv(testsupport::kSharedTerminalsVariable, why.c_str(), 1);
    }
    ::execvp(program[0], program);
    std::fprintf(stderr, "private-run: cannot start %s: %s\n", program[0], std::strerror(errno));
    return 127;
}
