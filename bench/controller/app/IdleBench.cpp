// PLINTH with nothing to do: the real process started headless on the
// simulated hardware, as the app tests and run.sh start it, with no client,
// and measured from outside over a stretch of idle time. Its figures: the
// share of a core it uses (utime + stime of /proc/PID/stat) and how often
// its threads are switched in (the voluntary and involuntary context
// switches of every /proc/PID/task/*/status), a second.
//
//   bench_idle [--idle_seconds=N] [--smoke] [benchmark options]
//
// The idle time is 20 s unless --idle_seconds says otherwise; --smoke (the
// suite's run) measures 1 s.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"
#include "PlinthRig.h"

using namespace plinthtest;

namespace {

using Clock = std::chrono::steady_clock;

int idleSeconds = 20;

// The context switches of every thread of the process, summed; -1 when the
// process cannot be read. A thread that ended meanwhile is skipped.
long long contextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    long long switches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    ::closedir(dir);
    return switches;
}

struct Sample {
    Clock::time_point at;
    long cpuTicks;
    long long switches;
};

Sample sample(const PlinthRig& rig) { return Sample{Clock::now(), rig.cpuTicks(), contextSwitches(rig.pid())}; }

void BM_IdlePlinth(benchmark::State& state) {
    const auto seconds = static_cast<int>(state.range(0));
    double coreShare = 0, wakeUps = 0;
    for (auto _ : state) {
        PlinthRig rig;
        // Listening on its port is the end of the start-up; the client that
        // finds that out is gone before the measurement.
        const int client = rig.start() ? rig.connectNormal() : -1;
        if (client < 0) {
            state.SkipWithError("PLINTH did not start");
            return;
        }
        ::close(client);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Sample before = sample(rig);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const Sample after = sample(rig);
        if (before.cpuTicks < 0 || after.cpuTicks < 0 || before.switches < 0 || after.switches < 0 || !rig.running()) {
            state.SkipWithError("PLINTH could not be measured");
            return;
        }
        const double elapsed = std::chrono::duration<double>(after.at - before.at).count();
        coreShare = static_cast<double>(after.cpuTicks - before.cpuTicks) /
                    static_cast<double>(::sysconf(_SC_CLK_TCK)) / elapsed;
        wakeUps = static_cast<double>(after.switches - before.switches) / elapsed;
    }
    state.counters["core_percent"] = coreShare * 100.0;
    state.counters["wakeups_per_s"] = wakeUps;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    std::vector<char*> arguments = benchfigures::withoutSmoke(argc, argv, smoke);
    if (smoke) idleSeconds = 1;
    benchfigures::takeNumberOption(arguments, "--idle_seconds", idleSeconds);
    if (idleSeconds < 1) idleSeconds = 1;
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("BM_IdlePlinth", BM_IdlePlinth)
        ->Arg(idleSeconds)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return benchfigures::runBenchmarks();
}
