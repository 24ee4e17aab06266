// A MOVE_DISPLAY against tmcl-sim: time per move and TMCL exchanges per
// move, between the near (100 mm) and far (300 mm) ends.
#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "TmclSimProcess.h"
#include "plinth/config/ControllerConfig.h"
#include "plinth/motors/MotorUnit.h"
#include "plinth/timers/SoftTimers.h"

namespace {

void BM_MoveDisplay(benchmark::State& state) {
    tmclsim::TmclSimProcess sim({"--switch=1:1000000", "--speed=" + std::to_string(state.range(0))});
    plinth::ComHandle port = plinth::kNoPort;
    if (!sim.ok() || plinth::openMotorComPort(port, sim.devicePath()) != 0) {
        state.SkipWithError("tmcl-sim not available");
        return;
    }
    plinth::timerCreate(5, 1, plinth::kTimerOneShot, plinth::onTimer5);
    plinth::MotorUnit motors;
    std::uint64_t moves = 0;
    bool near = true;
    for (auto _ : state) {
        if (motors.moveDisplay(port, near ? 100000 : 300000, 0) != 0) {
            state.SkipWithError("move failed");
            break;
        }
        near = !near;
        ++moves;
    }
    if (moves > 0)
        state.counters["exchanges_per_move"] = static_cast<double>(motors.exchangeCount()) / static_cast<double>(moves);
    plinth::closeComPort(port);
    plinth::timerShutdown();
}
// Microsteps the simulated motor advances per frame: a slow and a fast module.
BENCHMARK(BM_MoveDisplay)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchfigures::benchmarkMain(argc, argv); }
