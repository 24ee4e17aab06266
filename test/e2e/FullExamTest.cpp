// The device end to end, from outside: the real Mirelta_Exam on a private X
// screen against the real PLINTH on simulated hardware. The operator's
// presses are clicks at the buttons' places on the touch panel; what the
// device did is read on PLINTH's side: the motor module's frames, the
// board's bus, the dumped frame of the inner display, and the printed
// report.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

#include "plinth/config/ControllerConfig.h"
#include "framework/steps/DisplayPosition.h"
#include "plinth/motors/Motors.h"
#include "shell/StepTypes.h"
#include "Device.h"
#include "ExamPlan.h"
#include "PanelPlaces.h"
#include "PrivateNetwork.h"
#include "ReportRows.h"
#include "RunTests.h"
#include "StepTitles.h"
#include "WirePackets.h"

using namespace e2e;
using testsupport::enterPrivateNetwork;
using testsupport::enterPrivateTerminals;

namespace {

using Clock = std::chrono::steady_clock;

// Set by main when the device's ports cannot be had.
std::string skipReason;

bool isBuilt(const std::string& typ) {
    const StepType* type = findStepType(QString::fromStdString(typ));
    return type && type->create;
}

BuildPlaces buildPlaces() { return {MIRELTA_EXAM_BINARY, MIRELTA_EXAM_FOLDER_OF_BUILD, DEVICE_PICTURES}; }

const std::string kTemplate = std::string(SOURCE_DIR) + "/exam/templates/full-exam.vax";

// TMCL instructions in the motor module's frames. A reference search turns
// the motor onto its switch and then sets that place as position 0.
constexpr std::uint8_t kRotateRight = 1;
constexpr std::uint8_t kMoveTo = 4;
constexpr std::uint8_t kSetAxisParameter = 5;
constexpr std::uint8_t kActualPosition = 1;
constexpr std::uint8_t kDisplayMotor = 1;
constexpr std::uint8_t kFilterMotor = 2;

std::string framesText(const std::vector<tmclsim::LoggedFrame>& frames, std::size_t from) {
    std::string text = "motor frames since:";
    char one[40];
    for (std::size_t i = from; i < frames.size(); ++i) {
        std::snprintf(one, sizeof(one), " %u/%u/%u", frames[i][1], frames[i][2], frames[i][3]);
        text += one;
    }
    return text;
}

bool framesHave(const std::vector<tmclsim::LoggedFrame>& frames, std::size_t from, std::uint8_t instruction,
                std::uint8_t motor, int type = -1) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i][1] == instruction && frames[i][3] == motor && (type < 0 || frames[i][2] == type)) return true;
    return false;
}

bool framesForMotor(const std::vector<tmclsim::LoggedFrame>& frames, std::size_t from, std::uint8_t motor) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i][3] == motor) return true;
    return false;
}

// The target of the last move of `motor` since frame `from`, if any.
std::optional<std::int32_t> lastTarget(const std::vector<tmclsim::LoggedFrame>& frames, std::size_t from,
                                       std::uint8_t motor) {
    std::optional<std::int32_t> target;
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i][1] == kMoveTo && frames[i][3] == motor)
            target = std::int32_t(std::uint32_t(frames[i][4]) << 24 | std::uint32_t(frames[i][5]) << 16 |
                                  std::uint32_t(frames[i][6]) << 8 | std::uint32_t(frames[i][7]));
    return target;
}

// The display motor's target for a distance: the exam program's position
// for it, turned into microsteps as PLINTH does with its default settings.
std::int32_t displayTargetFor(double metres) {
    const std::optional<qint32> micrometres = DisplayPosition::forDistance(metres);
    std::int32_t steps = 0;
    plinth::displayDistanceToSteps(std::uint32_t(micrometres.value_or(0)), steps);
    return steps + plinth::ControllerConfig().motorDisplayPositionOffset * 64;
}

// Waits until the display motor's last target is the one for `metres`.
bool waitForDisplayAt(plinthtest::PlinthRig& plinth, std::size_t from, double metres, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (lastTarget(plinth.sim().requests(), from, kDisplayMotor) == displayTargetFor(metres)) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The glare ring's pin (board 0xEA, port 1, pin 6) as the last write of that
// port set it; the expanders are refreshed twice a second.
int ringState(const std::vector<plinthtest::BusLine>& bus) {
    for (auto line = bus.rbegin(); line != bus.rend(); ++line)
        if (line->is('W', 0xEA, 3) && !line->bytes.empty()) return (line->bytes[0] & 0x40) != 0;
    return -1;
}

// The 28 visual-field LEDs as the last writes of the expanders' output
// ports left them: bits 0-15 on 0xE8 ports 0 and 1, 16-23 on 0xEA port 0,
// 24-27 on 0xEA port 1 pins 0-3. -1 while a port has not been written.
constexpr int kOutputPort0 = 2;

std::int64_t ledMask(const std::vector<plinthtest::BusLine>& bus) {
    const struct {
        std::uint8_t address;
        int reg;
        int shift;
        std::uint8_t pins;
    } ports[] = {{0xE8, kOutputPort0, 0, 0xFF},
                 {0xE8, kOutputPort0 + 1, 8, 0xFF},
                 {0xEA, kOutputPort0, 16, 0xFF},
                 {0xEA, kOutputPort0 + 1, 24, 0x0F}};
    std::int64_t mask = 0;
    for (const auto& port : ports) {
        auto line = std::find_if(bus.rbegin(), bus.rend(), [&](const plinthtest::BusLine& l) {
            return l.is('W', port.address, port.reg) && !l.bytes.empty();
        });
        if (line == bus.rend()) return -1;
        mask |= std::int64_t(line->bytes[0] & port.pins) << port.shift;
    }
    return mask;
}

std::string ledsText(const std::vector<plinthtest::BusLine>& bus) {
    const std::int64_t mask = ledMask(bus);
    if (mask < 0) return "LEDs not written";
    std::string text = "LEDs lit:";
    for (int led = 0; led < 28; ++led)
        if (mask & (std::int64_t(1) << led)) text += " " + std::to_string(led);
    return text;
}

// A visual-field step and the LEDs its panel's field may light.
struct LedRun {
    const char* typ;
    std::set<int> leds;
};

std::set<int> ledRange(int from, int to) {
    std::set<int> leds;
    for (int led = from; led <= to; ++led) leds.insert(led);
    return leds;
}

const LedRun* ledRunOf(const std::string& typ) {
    static const std::vector<LedRun> runs = [] {
        std::set<int> left = ledRange(0, 7), right = ledRange(16, 22);
        left.insert({12, 13, 14});
        right.insert({24, 25, 26, 27});
        return std::vector<LedRun>{{"PeriK", ledRange(0, 27)}, {"PeriMonoL", left}, {"PeriMonoR", right}};
    }();
    for (const LedRun& run : runs)
        if (typ == run.typ) return &run;
    return nullptr;
}

bool isOneLedOf(std::uint32_t mask, const std::set<int>& leds) {
    if (mask == 0 || (mask & (mask - 1)) != 0) return false;
    int led = 0;
    while (!(mask & (1u << led))) ++led;
    return leds.count(led) != 0;
}

// Waits until the LEDs on the board satisfy `wanted`; the expanders are
// refreshed twice a second, so a lit LED shows within one refresh.
template <typename Wanted>
bool waitForLeds(plinthtest::PlinthRig& plinth, Wanted wanted) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::int64_t mask = ledMask(plinth.busRecord());
        if (mask >= 0 && wanted(static_cast<std::uint32_t>(mask))) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string runPdfToText(const std::string& pdf) {
    const std::string command = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
    std::string text;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), out)) > 0;) text.append(buffer, n);
        ::pclose(out);
    }
    return text;
}

bool waitForCompletePdf(const std::string& path, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string all = bytes.str();
        if (all.size() > 8 && all.rfind("%%EOF") != std::string::npos && all.rfind("%%EOF") + 10 >= all.size())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class FullExam : public ::testing::Test {
protected:
    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        plan_ = planExam(kTemplate, isBuilt);
        ASSERT_TRUE(plan_.error.empty()) << plan_.error;
        ASSERT_FALSE(plan_.steps.empty());
        for (const std::string& typ : plan_.skipped)
            std::printf("not in this build, skipped by the program: %s\n", typ.c_str());
        titles_ = stepTitles(kTemplate, plan_);
        ASSERT_EQ(titles_.size(), plan_.steps.size());
        for (std::size_t i = 0; i < plan_.steps.size(); ++i) {
            std::string eyes;
            for (const PlannedPanel& panel : plan_.steps[i].panels) eyes += std::string(" ") + panel.eye;
            std::printf("step %zu: %s \"%s\", eyes%s\n", i + 1, plan_.steps[i].typ.c_str(), titles_[i].c_str(),
                        eyes.c_str());
        }
        ASSERT_TRUE(device_.startScreen()) << "no Xvfb";
        ASSERT_TRUE(device_.startPlinth()) << device_.plinth().log();
        ASSERT_TRUE(device_.waitForCommandPort(10000)) << device_.plinth().log();
    }

    std::string lastPictureReport() {
        const std::vector<std::string> loaded = device_.picturesLoaded();
        return loaded.empty() ? std::string("no picture loaded") : device_.frameAgainst(loaded.back());
    }

    ExamPlan plan_;
    std::vector<std::string> titles_;
    Device device_{buildPlaces()};
};

// Every step and eye of the sample exam, then the report.
TEST_F(FullExam, WalksEveryStepAndEyeAndPrintsEveryRow) {
    auto& plinth = device_.plinth();
    const std::size_t framesAtStart = plinth.sim().requests().size();
    std::size_t pictures = device_.picturesLoaded().size();
    ASSERT_TRUE(device_.startExam(kTemplate));
    ASSERT_TRUE(device_.waitForMainWindow(30000)) << device_.examLog();

    // The first commands: CALIBRATE of the filter motor alone, then the
    // settings step's screensaver with the glare ring off.
    const std::string first = device_.waitForNewPicture(pictures, 15000);
    ASSERT_FALSE(first.empty()) << lastPictureReport() << "\n" << plinth.log() << device_.examLog();
    pictures = device_.picturesLoaded().size();
    {
        const auto frames = plinth.sim().requests();
        EXPECT_TRUE(framesHave(frames, framesAtStart, kRotateRight, kFilterMotor) &&
                    framesHave(frames, framesAtStart, kSetAxisParameter, kFilterMotor, kActualPosition))
            << framesText(frames, framesAtStart);
        EXPECT_FALSE(framesForMotor(frames, framesAtStart, kDisplayMotor)) << framesText(frames, framesAtStart);
        EXPECT_EQ(ringState(plinth.busRecord()), 0);
    }

    const LedRun* litRun = nullptr;  // the visual-field step just left with an LED lit
    // The filter motor's target for each eye, as the walk met it.
    std::map<char, std::int32_t> filterTargetOf;
    // Once, in the contrast step's change from the right eye to the left:
    // PLINTH is killed before the press, the press finds the link failing,
    // PLINTH is restarted on the link's request, and the step sends its
    // state again by itself.
    bool restartDone = false;
    for (const PlannedStep& step : plan_.steps) {
        for (std::size_t p = 0; p < step.panels.size(); ++p) {
            const PlannedPanel& panel = step.panels[p];
            SCOPED_TRACE(step.typ + " panel " + std::to_string(p) + " eye " + panel.eye);
            const bool restartHere = !restartDone && step.typ == "KontrastK" && p > 0 && panel.eye == 'l' &&
                                     step.displayDistance > 0 && filterTargetOf.count('l') != 0;
            if (restartHere) {
                restartDone = true;
                ASSERT_TRUE(device_.killPlinth()) << plinth.log();
            }
            const std::size_t framesBefore = plinth.sim().requests().size();
            ASSERT_TRUE(device_.screen().click(kNext.x, kNext.y));
            if (restartHere) {
                // No further press: the picture, the occluder, the display
                // and the ring come from the step once the link is back
                // (a failed command, 5 s, and the link's 8 s restart pause).
                std::string shown;
                const auto deadline = Clock::now() + std::chrono::seconds(40);
                while (Clock::now() < deadline && panel.pictures.count(shown) == 0) {
                    shown = device_.waitForNewPicture(pictures, 1000);
                    if (!shown.empty()) pictures = device_.picturesLoaded().size();
                }
                EXPECT_EQ(plinth.countInLog("has started from <"), 2u) << plinth.log();
                ASSERT_EQ(panel.pictures.count(shown), 1u)
                    << "the panel's picture not shown again after the restart: " << lastPictureReport() << "\n"
                    << device_.examLog();
                EXPECT_TRUE(waitForDisplayAt(plinth, framesBefore, step.displayDistance, 5000))
                    << "display not sent to " << step.displayDistance << " m again; "
                    << framesText(plinth.sim().requests(), framesBefore);
                EXPECT_EQ(lastTarget(plinth.sim().requests(), framesBefore, kFilterMotor), filterTargetOf['l'])
                    << "occluder not sent to the left eye's place again; "
                    << framesText(plinth.sim().requests(), framesBefore);
                EXPECT_EQ(ringState(plinth.busRecord()), 0);
                EXPECT_TRUE(waitForLeds(plinth, [](std::uint32_t mask) { return mask == 0; }))
                    << ledsText(plinth.busRecord());
                continue;
            }
            if (panel.showsPicture) {
                const std::string shown = device_.waitForNewPicture(pictures, 20000);
                ASSERT_FALSE(shown.empty()) << "no new picture on the inner display: " << lastPictureReport() << "\n"
                                            << device_.examLog();
                pictures = device_.picturesLoaded().size();
                if (!panel.pictures.empty()) {
                    EXPECT_EQ(panel.pictures.count(shown), 1u) << shown << " is none of the panel's pictures";
                }
            }
            EXPECT_EQ(ringState(plinth.busRecord()), step.glare ? 1 : 0);
            if (litRun) {
                // Leaving a visual-field step puts its LED out.
                EXPECT_TRUE(waitForLeds(plinth, [](std::uint32_t mask) { return mask == 0; }))
                    << "LEDs still lit after leaving " << litRun->typ << ": " << ledsText(plinth.busRecord());
                litRun = nullptr;
            }

            // The display stands at the step's distance from the step's first
            // eye on (a panel may set it after its picture): before the next
            // press. Steps without a range or that are done by hand leave it
            // where it is.
            if (step.displayDistance > 0) {
                EXPECT_TRUE(waitForDisplayAt(plinth, 0, step.displayDistance, 15000))
                    << "the display not at " << step.displayDistance << " m (target "
                    << displayTargetFor(step.displayDistance) << ", last "
                    << lastTarget(plinth.sim().requests(), 0, kDisplayMotor).value_or(0) << ")";
            }
            const auto frames = plinth.sim().requests();
            if (step.filterFollowsEye)
                if (const auto target = lastTarget(frames, framesBefore, kFilterMotor))
                    filterTargetOf[panel.eye] = *target;
            if (p > 0 && step.filterFollowsEye) {
                const char before = step.panels[p - 1].eye;
                if ((before == 'r' && panel.eye == 'l') || (before == 'l' && panel.eye == 'r')) {
                    EXPECT_TRUE(framesHave(frames, framesBefore, kMoveTo, kFilterMotor)) << "no filter move";
                }
            }
        }
        if (const LedRun* run = ledRunOf(step.typ)) {
            // Start lights one LED of the panel's field, no other.
            EXPECT_EQ(ledMask(plinth.busRecord()), 0) << "lit before Start: " << ledsText(plinth.busRecord());
            ASSERT_TRUE(device_.screen().click(kPeriStart.x, kPeriStart.y));
            EXPECT_TRUE(waitForLeds(plinth, [run](std::uint32_t mask) { return isOneLedOf(mask, run->leds); }))
                << step.typ << ": not one LED of its field lit after Start: " << ledsText(plinth.busRecord());
            litRun = run;
        }
    }
    EXPECT_TRUE(restartDone) << "no step to restart the controller in";

    // On to the results step and print it.
    ASSERT_TRUE(device_.screen().click(kNext.x, kNext.y));
    if (litRun) {
        EXPECT_TRUE(waitForLeds(plinth, [](std::uint32_t mask) { return mask == 0; }))
            << "LEDs still lit after leaving " << litRun->typ << ": " << ledsText(plinth.busRecord());
    }
    ASSERT_TRUE(device_.screen().click(kPrint.x, kPrint.y));
    ASSERT_TRUE(waitForCompletePdf(device_.reportPath(), 20000)) << device_.examLog();
    const std::string report = runPdfToText(device_.reportPath());
    ASSERT_FALSE(report.empty());
    const std::vector<std::string> missing = missingRows(report, titles_);
    EXPECT_TRUE(missing.empty()) << "no row for " << missing.front() << "\n" << report;
}

// A template whose settings and exam configuration both preset the near
// range to 0.33 m, before a near acuity step at 0.33 m: "next" from the
// settings page runs that step at 0.33 m on the display, not at the presets
// store's 0.4 m.
TEST(NearPresetExam, TheNearStepRunsAtTheTemplatesPreset) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    testsupport::TempDir folder("mirelta-e2e-near");
    const std::string path = folder.file("near.vax");
    {
        std::ofstream out(path);
        out << "<Sequenz><Einstellungen Sehhilfe=\"0\"><Einstellung Bereich=\"1\" Distanz=\"0.33\"/></Einstellungen>"
               "<Testschritt Typ=\"ExamK\" Distanz=\"\" Bereich=\"0\"><ExamK NEAR=\"0.33\"/></Testschritt>"
               "<Testschritt Typ=\"SehschaerfeK\" Distanz=\"0.33\" Bereich=\"1\" Sehhilfe=\"0\" Mod=\"0\">"
               "<Quoten VLim=\"0.5\"><Quote Vis=\"0.1\" Quo=\"60\"/></Quoten><SehschaerfeK Augenmodus=\"r\">"
               "<Bildgruppen Index=\"0\"><Bildgruppe Auswahlmenge=\"1\" Sortiert=\"1\" Index=\"0\">"
               "<Bild Id=\"Landolt_0_1_a.png-info\"><Symbols><Symbol Pos=\"0|0\" Typ=\"Landoltring\" Var=\"\" "
               "Vis=\"0.1\" Deg=\"0\" Kon=\"100\"/></Symbols><Levels><Level Vis=\"0.1\"/></Levels></Bild>"
               "</Bildgruppe></Bildgruppen></SehschaerfeK></Testschritt></Sequenz>\n";
        ASSERT_TRUE(out.good());
    }
    Device device{buildPlaces()};
    ASSERT_TRUE(device.startScreen()) << "no Xvfb";
    ASSERT_TRUE(device.startPlinth()) << device.plinth().log();
    ASSERT_TRUE(device.waitForCommandPort(10000)) << device.plinth().log();
    ASSERT_TRUE(device.startExam(path));
    ASSERT_TRUE(device.waitForMainWindow(30000)) << device.examLog();
    const std::string first = device.waitForNewPicture(0, 15000);  // the settings page's screensaver
    ASSERT_FALSE(first.empty()) << device.examLog();
    const std::size_t pictures = device.picturesLoaded().size();
    const std::size_t frames = device.plinth().sim().requests().size();
    ASSERT_TRUE(device.screen().click(kNext.x, kNext.y));
    EXPECT_EQ(device.waitForNewPicture(pictures, 15000), "Landolt_0_1_a.png") << device.examLog();
    EXPECT_TRUE(waitForDisplayAt(device.plinth(), frames, 0.33, 5000))
        << "target " << displayTargetFor(0.33) << ", last "
        << lastTarget(device.plinth().sim().requests(), frames, kDisplayMotor).value_or(0) << " (0.4 m is "
        << displayTargetFor(0.4) << ")";
}

// The plan of a template: a step the program builds but the walk knows
// nothing of fails the plan, so that no step goes through unwalked; a Typ
// the program builds nothing for is left out, as the program leaves it.
TEST(ExamPlanOfATemplate, AStepTheWalkDoesNotKnowIsAnErrorAndOneThatIsNotBuiltIsLeftOut) {
    testsupport::TempDir folder("mirelta-e2e-plan");
    const std::string path = folder.file("plan.vax");
    const auto write = [&path](const std::string& steps) {
        std::ofstream out(path);
        out << "<Sequenz>" << steps << "</Sequenz>\n";
        return out.good();
    };
    const std::string dog =
        "<Testschritt Typ=\"Dog\" Distanz=\"6\" Bereich=\"3\"><Dog Augenmodus=\"b\"/></Testschritt>";
    const std::string fresh = "<Testschritt Typ=\"Neuartig\" Distanz=\"6\" Bereich=\"3\"/>";
    const auto builtButNotNeuartig = [](const std::string& typ) { return typ != "Neuartig"; };
    const auto everything = [](const std::string&) { return true; };

    ASSERT_TRUE(write(dog + fresh + dog));
    const ExamPlan unknown = planExam(path, everything);
    EXPECT_NE(unknown.error.find("\"Neuartig\""), std::string::npos) << unknown.error;

    const ExamPlan notBuilt = planExam(path, builtButNotNeuartig);
    EXPECT_EQ(notBuilt.error, "");
    EXPECT_EQ(notBuilt.skipped, std::vector<std::string>{"Neuartig"});
    ASSERT_EQ(notBuilt.steps.size(), 2u);
    EXPECT_EQ(notBuilt.steps[1].typ, "Dog");
}

// The report's rows as pdftotext gives them, found in their order.
TEST(ReportRowsInText, FindsEachTitleInOrderAlsoWhenItRunsIntoTheNextColumn) {
    const std::string report =
        "Testschritt   Sehhilfe   Entfernung\n"
        "Sehschaerfe   ohne       6.00\n"
        "Gesichtsfeld Monokularohne\n"
        "                Links    unendlich\n"
        "Phorie        ohne       6.00\n";
    const struct {
        std::vector<std::string> titles;
        std::vector<std::string> missing;
    } cases[] = {
        {{"Sehschaerfe ", "Gesichtsfeld Monokular Links ", "Phorie"}, {}},
        {{"Gesichtsfeld Monokular Rechts"}, {"Gesichtsfeld Monokular Rechts"}},
        // Out of order: the second is looked for after the first only.
        {{"Phorie", "Sehschaerfe"}, {"Sehschaerfe"}},
        // Above the table's header is no row.
        {{"Testschritt"}, {"Testschritt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(missingRows(report, c.titles), c.missing) << c.titles.front();
}

// The names as the files are named: the log's quoting undone, so that a
// name that holds a control byte or a byte that is not UTF-8 is found.
TEST(PicturesInLog, AreTheFilesNamesAsTheyAreOnDisk) {
    const std::string log =
        "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\chart.png)\n"
        "[PLINTH] other line\n"
        "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\\\x1b(\\xff)\\t.png)\n"
        "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\half";
    EXPECT_EQ(e2e::picturesInLog(log), (std::vector<std::string>{"chart.png", "\x1b(\xff)\t.png"}));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string why;
    if (!enterPrivateNetwork(why)) {
        // Without a network of its own the test shares the device's ports
        // with whatever else runs here; it runs only when they are free.
        std::printf("no private network (%s): using the shared one\n", why.c_str());
        const int probe = linktest::connectLoopback(3490);
        if (probe >= 0) {
            ::close(probe);
            skipReason = "port 3490 is taken (is the demo running?)";
        }
    }
    if (!enterPrivateTerminals(why)) std::printf("no terminals of its own (%s): using the shared ones\n", why.c_str());
    // The steps are also built in this process, offscreen, for their titles.
    int qtArgc = 3;
    char platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QApplication application(qtArgc, qtArgv);
    return testsupport::runTests();
}
