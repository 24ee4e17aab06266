// The whole device, timed from outside: the real Mirelta_Exam on a private
// Xvfb against the real PLINTH on simulated hardware (the rig of the
// end-to-end test).
//
// NextToPicture: from a press of "next" (the xdotool click) to the inner
// display's dumped frame showing the new step's or eye's picture, over the
// full sample exam. Every "next" of the sample exam changes the eye or the
// distance, so the filter or display motor moves before the picture comes;
// the presses without a motor move (goal: under one display frame, 16.7 ms)
// are those of "V+" and "V-" through the chart pages of every acuity,
// contrast and glare panel, which show the next page's chart and nothing
// else (still_*; presses that moved a motor after all are left out of them
// and counted in walk_moved_presses). A press counts from the moment the X
// server has taken its release (made through XTEST here; xdotool_click_ms:
// what one click through xdotool, as in the end-to-end test, takes on its
// own) and ends when PLINTH presented the frame, the moment its dump
// carries; dumped_*: to the dump file replaced, which adds PLINTH writing
// its frame as PNG (dump_ms: the same encoder on one frame).
//
// StartUp: from starting the program to its full-screen window mapped, the
// exam program with the full sample exam against a bare Qt widget program
// on the same screen in the same run (goal: within 5 times).
//
// --smoke (the suite's run) walks only the first few presses and starts
// each program once.
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"

#include "shell/StepTypes.h"
#include "ChildProcess.h"
#include "Device.h"
#include "ExamPlan.h"
#include "PrivateXServer.h"
#include "Finger.h"
#include "PanelPlaces.h"
#include "PrivateNetwork.h"
#include "WindowWatch.h"
#include "WirePackets.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/png/PngWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Device;

bool smoke = false;
std::string setupProblem;

const std::string kTemplate = std::string(SOURCE_DIR) + "/exam/templates/full-exam.vax";

e2e::BuildPlaces places() { return {MIRELTA_EXAM_BINARY, MIRELTA_EXAM_FOLDER_OF_BUILD, DEVICE_PICTURES}; }

bool isBuilt(const std::string& typ) {
    const StepType* type = findStepType(QString::fromStdString(typ));
    return type && type->create;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using benchfigures::median;
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The moments the frame dump is replaced (PLINTH writes a temporary file and
// renames it), from the kernel's own notification.
class DumpWatch {
public:
    explicit DumpWatch(const std::string& path) : name_(path.substr(path.rfind('/') + 1)) {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0) ::inotify_add_watch(fd_, path.substr(0, path.rfind('/')).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~DumpWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    void drain() {
        Clock::time_point ignored;
        while (next(0, ignored)) {
        }
    }
    // The next replacement within the time.
    bool next(int timeoutMs, Clock::time_point& when) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof(buffer));
            if (n > 0) {
                const Clock::time_point now = Clock::now();
                bool replaced = false;
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len && name_ == event->name) replaced = true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
                if (replaced) {
                    when = now;
                    return true;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));
        }
    }

private:
    std::string name_;
    int fd_ = -1;
};

// When the frame now in the dump was presented; false when it says nothing.
bool presentedAt(const std::string& dump, Clock::time_point& when) {
    const std::optional<std::string> text = plinth::readPngText(dump, plinth::platform::kPresentedKeyword);
    if (!text) return false;
    char* end = nullptr;
    const long long ns = std::strtoll(text->c_str(), &end, 10);
    if (end == text->c_str() || *end != '\0') return false;
    when = Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
    return true;
}

bool motorMoved(const std::vector<tmclsim::LoggedFrame>& frames, std::size_t from) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i][1] == 4 || frames[i][1] == 13) return true;  // a move or a reference search
    return false;
}

// The steps whose panels "V+" and "V-" step through the chart pages: away
// leaves a panel's first page (to finer acuity lines, to lower contrasts),
// back returns to it. Each press shows that page's chart and nothing else.
struct ChartWalk {
    const char* typ;
    e2e::PanelPoint away, back;
};
constexpr ChartWalk kChartWalks[] = {
    {"SehschaerfeK", e2e::kVisusPlus, e2e::kVisusMinus},
    {"KontrastK", e2e::kVisusMinus, e2e::kVisusPlus},
    {"BlendungK", e2e::kVisusMinus, e2e::kVisusPlus},
};

const ChartWalk* chartWalkOf(const std::string& typ) {
    for (const ChartWalk& walk : kChartWalks)
        if (typ == walk.typ) return &walk;
    return nullptr;
}

void NextToPicture(benchmark::State& state) {
    if (!setupProblem.empty()) {
        state.SkipWithError(setupProblem.c_str());
        return;
    }
    const e2e::ExamPlan plan = e2e::planExam(kTemplate, isBuilt);
    if (!plan.error.empty()) {
        state.SkipWithError(plan.error.c_str());
        return;
    }
    std::vector<double> all, still, dumped, stillDumped, xdotool;
    std::size_t unmeasured = 0, walkMoved = 0;
    for (auto _ : state) {
        Device device(places());
        if (!device.startScreen() || !device.startPlinth() || !device.waitForCommandPort(10000) ||
            !device.startExam(kTemplate) || !device.waitForMainWindow(30000) ||
            device.waitForNewPicture(0, 15000).empty()) {
            state.SkipWithError("the device did not start");
            return;
        }
        DumpWatch watch(device.plinth().framePath());
        e2e::Finger finger(device.screen().display());
        if (!finger.ok()) {
            state.SkipWithError("no XTEST");
            return;
        }
        // One press and the picture it brings: the latency to the frame
        // presented and to its dump, or < 0 when the frame did not change
        // (the same picture again); false on failure.
        const auto press = [&](const e2e::PanelPoint& at, double& latency, double& toDump, bool& moved) {
            watch.drain();
            const std::size_t framesBefore = device.plinth().sim().requests().size();
            const std::size_t pictures = device.picturesLoaded().size();
            Clock::time_point pressed;
            if (!finger.click(at.x, at.y, pressed)) return false;
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            while (Clock::now() < deadline) {
                Clock::time_point when;
                const bool replaced = watch.next(500, when);
                const std::vector<std::string> loaded = device.picturesLoaded();
                if (loaded.size() > pictures && device.frameShows(loaded.back())) {
                    Clock::time_point presented;
                    const bool stamped = replaced && presentedAt(device.plinth().framePath(), presented);
                    latency = stamped ? ms(presented - pressed) : -1;
                    toDump = replaced ? ms(when - pressed) : -1;
                    moved = motorMoved(device.plinth().sim().requests(), framesBefore);
                    return true;
                }
            }
            return false;
        };
        std::size_t presses = 0;
        bool walked = false;
        const Clock::time_point began = Clock::now();
        for (const e2e::PlannedStep& step : plan.steps) {
            for (std::size_t p = 0; p < step.panels.size(); ++p) {
                if (smoke && presses == 3) break;
                if (!step.panels[p].showsPicture) {
                    // Entering it shows nothing new (a manual test's second
                    // eye): nothing to time, only the press to move on.
                    Clock::time_point ended;
                    device.screen().click(e2e::kNext.x, e2e::kNext.y, ended);
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    continue;
                }
                ++presses;
                double latency = 0, toDump = 0;
                bool moved = false;
                if (!press(e2e::kNext, latency, toDump, moved)) {
                    state.SkipWithError("a press of next showed no picture");
                    return;
                }
                if (latency < 0) {
                    ++unmeasured;
                } else {
                    all.push_back(latency);
                    dumped.push_back(toDump);
                    if (!moved) still.push_back(latency);
                    if (!moved) stillDumped.push_back(toDump);
                }
                const ChartWalk* walk = chartWalkOf(step.typ);
                if (walk && step.panels[p].chartPages > 1 && !(smoke && walked)) {
                    // Out to the panel's last page and back to its first
                    // (the smoke run: one page out and back, once).
                    walked = true;
                    const int pages = smoke ? 1 : step.panels[p].chartPages - 1;
                    for (const e2e::PanelPoint& button : {walk->away, walk->back}) {
                        for (int page = 0; page < pages; ++page) {
                            if (!press(button, latency, toDump, moved)) {
                                state.SkipWithError(
                                    ("a press of V+ or V- on " + step.typ + " showed no picture").c_str());
                                return;
                            }
                            if (latency < 0) {
                                ++unmeasured;
                            } else if (moved) {
                                ++walkMoved;
                            } else {
                                still.push_back(latency);
                                stillDumped.push_back(toDump);
                            }
                        }
                    }
                }
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        for (int i = 0; i < (smoke ? 1 : 10); ++i) {
            // A click on the clock, which does nothing.
            const Clock::time_point before = Clock::now();
            Clock::time_point ended;
            device.screen().click(700, 10, ended);
            xdotool.push_back(ms(ended - before));
        }
        // The dump's share: PLINTH's encoder on one frame of the display.
        std::vector<std::uint8_t> frame(800 * 600 * 3, 128);
        const Clock::time_point before = Clock::now();
        plinth::writePngRgb(device.plinth().framePath() + ".bench", frame.data(), 800, 600);
        state.counters["dump_ms"] = ms(Clock::now() - before);
    }
    state.counters["presses"] = static_cast<double>(all.size());
    state.counters["median_ms"] = median(all);
    state.counters["worst_ms"] = worst(all);
    state.counters["still_presses"] = static_cast<double>(still.size());
    state.counters["still_median_ms"] = median(still);
    state.counters["still_worst_ms"] = worst(still);
    state.counters["dumped_median_ms"] = median(dumped);
    state.counters["still_dumped_median_ms"] = median(stillDumped);
    state.counters["still_dumped_worst_ms"] = worst(stillDumped);
    state.counters["same_picture_presses"] = static_cast<double>(unmeasured);
    state.counters["walk_moved_presses"] = static_cast<double>(walkMoved);
    state.counters["xdotool_click_ms"] = median(xdotool);
}
BENCHMARK(NextToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// PLINTH's share of a press: DISPLAY_IMAGE on a bare client of the command
// port to RE_SUCCESS, to the frame showing the picture presented, and to
// its dump, two charts in turn.
void PlinthShowsPicture(benchmark::State& state) {
    if (!setupProblem.empty()) {
        state.SkipWithError(setupProblem.c_str());
        return;
    }
    Device device(places());
    if (!device.startScreen() || !device.startPlinth() || !device.waitForCommandPort(10000)) {
        state.SkipWithError("the device did not start");
        return;
    }
    const int client = plinthtest::PlinthRig::connectTo(3490, 10000);
    DumpWatch watch(device.plinth().framePath());
    const char* charts[] = {"Landolt_0_1_a.png", "Landolt_0_5_a.png"};
    std::vector<double> answered, shown, dumped;
    int turn = 0;
    for (auto _ : state) {
        watch.drain();
        const std::string picture = charts[turn++ % 2];
        const Clock::time_point sent = Clock::now();
        linktest::writeBytes(client, linktest::packet("DISPLAY_IMAGE", linktest::text("images/" + picture)));
        const linktest::Answer received = linktest::readAnswer(client, 10000);
        const linktest::Answer final = linktest::readAnswer(client, 10000);
        answered.push_back(ms(Clock::now() - sent));
        Clock::time_point when;
        bool seen = false;
        while (watch.next(2000, when))
            if ((seen = device.frameShows(picture))) break;
        if (!received.ok || !final.ok || !seen) {
            state.SkipWithError("PLINTH did not show the picture");
            break;
        }
        Clock::time_point presented;
        if (!presentedAt(device.plinth().framePath(), presented)) {
            state.SkipWithError("the dump does not say when its frame was presented");
            break;
        }
        shown.push_back(ms(presented - sent));
        dumped.push_back(ms(when - sent));
        state.SetIterationTime(std::chrono::duration<double>(presented - sent).count());
    }
    ::close(client);
    state.counters["answer_median_ms"] = median(answered);
    state.counters["shown_median_ms"] = median(shown);
    state.counters["shown_worst_ms"] = worst(shown);
    state.counters["dumped_median_ms"] = median(dumped);
}
BENCHMARK(PlinthShowsPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

// One start of a program to its window titled `title`, mapped; then it is stopped.
double startOnce(Device& device, const std::string& title, bool exam, benchmark::State& state) {
    e2e::WindowWatch watch(device.screen().display());
    if (!watch.ok()) {
        state.SkipWithError("cannot watch the X screen");
        return -1;
    }
    Clock::time_point mapped;
    const Clock::time_point started = Clock::now();
    bool ok = false;
    if (exam) {
        ok = device.startExam(kTemplate) && watch.waitForMap(title, 30000, mapped);
        device.stopExam();
    } else {
        testsupport::ChildProcess bare;
        testsupport::ChildProcess::Options run;
        run.argv = {BARE_WIDGET_BINARY};
        std::vector<std::string> variables = {"DISPLAY=" + device.screen().display(), "QT_QPA_PLATFORM=xcb"};
        if (const std::string asan = testsupport::PrivateXServer::clientAsanOptions(); !asan.empty())
            variables.push_back("ASAN_OPTIONS=" + asan);
        run.environment = testsupport::ChildEnvironment::inherited().set(variables);
        run.logFile = "/dev/null";
        ok = bare.start(run) && watch.waitForMap(title, 30000, mapped);
        bare.stop(15, 5000);
    }
    if (!ok) {
        state.SkipWithError(("no window " + title).c_str());
        return -1;
    }
    return ms(mapped - started);
}

void StartUp(benchmark::State& state) {
    if (!setupProblem.empty()) {
        state.SkipWithError(setupProblem.c_str());
        return;
    }
    Device device(places());
    if (!device.startScreen() || !device.startPlinth() || !device.waitForCommandPort(10000)) {
        state.SkipWithError("the device did not start");
        return;
    }
    std::vector<double> bare, exam;
    for (auto _ : state) {
        const int rounds = smoke ? 1 : 5;
        double total = 0;
        for (int i = 0; i < rounds; ++i) {
            // Alternated, so that both meet the machine in the same state.
            const double b = startOnce(device, "Bare_Widget", false, state);
            const double e = startOnce(device, "Mirelta_Exam", true, state);
            if (b < 0 || e < 0) return;
            bare.push_back(b);
            exam.push_back(e);
            total += b + e;
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["bare_median_ms"] = median(bare);
    state.counters["exam_median_ms"] = median(exam);
    state.counters["exam_worst_ms"] = worst(exam);
    state.counters["ratio"] = median(bare) > 0 ? median(exam) / median(bare) : 0;
}
BENCHMARK(StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments = benchfigures::withoutSmoke(argc, argv, smoke);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    std::string why;
    if (!testsupport::enterPrivateNetwork(why)) {
        // In the shared network the device's ports must be free.
        const int probe = plinthtest::PlinthRig::connectTo(3490, 100);
        if (probe >= 0) {
            ::close(probe);
            setupProblem = "port 3490 is taken (is the demo running?) and there is no private network: " + why;
        }
    }
    if (!testsupport::enterPrivateTerminals(why)) std::fprintf(stderr, "no terminals of its own (%s)\n", why.c_str());
    return benchfigures::runBenchmarks();
}
