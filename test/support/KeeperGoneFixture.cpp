// A test process whose keeper is killed under it: a program started before
// runs, and the next start is refused, saying why. Ends with 0 once the
// second start was refused, 1 where it went ahead, 2 where the setting up
// failed.
#include <signal.h>

#include <cstdio>

#include "ChildProcess.h"
#include "KeptWithTheTest.h"
#include "WaitUntil.h"
#include "plinth/platform/process/Processes.h"

int main() {
    testsupport::ChildProcess before;
    testsupport::ChildProcess::Options sleeper;
    sleeper.argv = {"/bin/sleep", "30"};
    if (!before.start(sleeper)) return 2;
    const plinth::platform::ProcessHold keeper(testsupport::keeperOfThisProcess());
    if (!keeper.valid() || !keeper.signal(SIGKILL)) {
        std::fprintf(stderr, "keeper-gone-fixture: no keeper to kill\n");
        return 2;
    }
    if (!testsupport::waitUntil([&] { return !keeper.identity().runs(); }, 20000)) return 2;
    testsupport::ChildProcess after;
    return after.start(sleeper) ? 1 : 0;
}
