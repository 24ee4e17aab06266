// killed-test-fixture: a test program that is killed while what it started
// runs, for the test that nothing of it outlives it.
//
//   killed-test-fixture plinth|supervised|detached
//
// plinth: PLINTH through the rig (with tmcl-sim beside it); supervised: the
// same under the demo's supervisor, so that PLINTH is a grandchild;
// detached: a stand-in that leaves its parent for a session of its own,
// whose parent ends at once. Once all runs it writes "ready" and the ids of
// what its parent cannot find below it, then waits to be killed (for 120 s
// at most, then it ends with 1).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PlinthRig.h"

namespace {

int waitToBeKilled(const std::string& ids) {
    std::printf("ready%s\n", ids.c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(120));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode == "plinth" || mode == "supervised") {
        plinthtest::RigOptions options;
        options.supervised = mode == "supervised";
        plinthtest::PlinthRig rig(options);
        if (!rig.start()) return 1;
        const int client = rig.connectNormal(60000);
        if (client < 0) {
            std::fprintf(stderr, "PLINTH did not listen:\n%s\n", rig.log().c_str());
            return 1;
        }
        ::close(client);
        return waitToBeKilled("");
    }
    if (mode == "detached") {
        testsupport::ChildProcess shell;
        testsupport::ChildProcess::Options run;
        run.argv = {"/bin/sh", "-c", "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $!"};
        run.pipeOutput = true;
        if (!shell.start(run) || shell.waitExit(20000) != 0) return 1;
        char id[32] = {};
        const ssize_t n = ::read(shell.output(), id, sizeof id - 1);
        if (n <= 0) return 1;
        return waitToBeKilled(" " + std::string(id, std::strcspn(id, "\n")));
    }
    std::fprintf(stderr, "usage: killed-test-fixture plinth|supervised|detached\n");
    return 2;
}
