// private-run: starts a test program in namespaces of its own.
//
//   private-run [--network] [--terminals-or-skip] [--unprivileged] -- program [arguments...]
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
// another test (TIOCEXCL keeps no root out). --unprivileged (or
// MIRELTA_UNPRIVILEGED=1 in the environment, which is how ctest asks for
// one test of a program: mirelta_test's UNPRIVILEGED) runs the program
// without root's rights, for a test of what an ordinary user meets: as root
// it becomes a user of the machine that no account has, without
// capabilities and without any descriptor above 2 it was given (closed by
// close_range, or one by one where the kernel or a filter refuses it), and
// where that is not possible, or that user cannot run the program or write
// in the temporary folder, the test run is skipped, saying why. A skip ends
// with 77, the tests' SKIP_RETURN_CODE. Listing the tests always runs, with
// the rights private-run was given.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Descriptors.h"
#include "PrivateNetwork.h"

namespace {

bool listsTests(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "usage: private-run [--network] [--terminals-or-skip] [--unprivileged] -- program [arguments...]\n");
    return 2;
}

// The skip of a test run private-run cannot give what it needs.
constexpr int kSkipped = 77;

int skip(const char* why) {
    std::printf("private-run: test skipped: %s\n", why);
    return kSkipped;
}

// Whether the user the test now runs as reaches what it needs: the test
// program and the temporary folder where tests make their folders (a build
// tree in a home only its owner enters is out of an ordinary user's reach).
bool reachable(const char* program, std::string& why) {
    if (std::strchr(program, '/') != nullptr && ::access(program, X_OK) != 0) {
        why = std::string(program) + " cannot be run: " + std::strerror(errno);
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why = folder + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool network = false;
    bool terminalsOrSkip = false;
    bool unprivileged = false;
    if (const char* asked = std::getenv(testsupport::kUnprivilegedVariable)) {
        unprivileged = std::strcmp(asked, "1") == 0;
        // Not the test's own to pass on to what it starts.
        ::unsetenv(testsupport::kUnprivilegedVariable);
    }
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--network") == 0)
            network = true;
        else if (std::strcmp(argv[first], "--terminals-or-skip") == 0)
            terminalsOrSkip = true;
        else if (std::strcmp(argv[first], "--unprivileged") == 0)
            unprivileged = true;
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
        if (terminalsOrSkip && !listsTests(programArgc, program))
            return skip(("no pseudo-terminals of its own here (" + why +
                         "): a terminal another test reopens by path could be one of this test's")
                            .c_str());
        ::setenv(testsupport::kSharedTerminalsVariable, why.c_str(), 1);
    }
    // Last, as entering the other namespaces may take root's rights.
    if (unprivileged && !listsTests(programArgc, program)) {
        // A descriptor opened with root's rights would hand the test what
        // its user may not open by the path: none is passed on.
        const int closeRangeError = ::close_range(3, ~0U, 0) == 0 ? 0 : errno;
        if (!testsupport::closeDescriptorsAbove2(closeRangeError, why)) {
            std::fprintf(stderr, "private-run: cannot close the descriptors above 2: %s\n", why.c_str());
            return 127;
        }
        if (!testsupport::dropRoot(why))
            return skip(
                ("cannot give up root's rights here (" + why + "): this test checks what a user without them meets")
                    .c_str());
        if (!reachable(program[0], why))
            return skip(("out of an ordinary user's reach here (" + why +
                         "): this test checks what a user without root's rights meets")
                            .c_str());
    }
    ::execvp(program[0], program);
    std::fprintf(stderr, "private-run: cannot start %s: %s\n", program[0], std::strerror(errno));
    return 127;
}
