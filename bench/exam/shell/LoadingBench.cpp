// What one acuity step costs the exam program's start-up: templates of 10,
// 100 and 1,000 copies of the sample exam's acuity step, opened through the
// main window's own opening (splash, init, template read, every step built)
// and shown as Mirelta_Exam opens and shows them, offscreen.
//
// The copies keep the sample step's three panels and fifteen picture groups
// but only the first picture of each group, without the blanks between the
// tags: a group always offers its first picture to an eye's panel, so the
// same widgets are built, and 1,000 such steps stay under the reader's
// 8 MB bound (1,000 full copies would be refused unread).
//
// The bare comparison is the same opening of a template without test steps
// (settings and results step only), measured in the same run; what a
// template costs above it, divided by its steps, is the step's cost:
//   ms_per_step      time from the splash to the main window shown and
//                    its first events handled
//   heap_kb_per_step heap in use after the opening minus before the window
//                    (mallinfo2, mmapped blocks included)
//   rss_kb_per_step  resident set growth over the same span (freed memory
//                    handed back first, so that earlier runs do not hide it)
//   widgets_per_step the widgets alive with the window shown
// The per-step figures stay about flat across 10, 100 and 1,000 when both
// grow linearly with the steps (goal: 1,000 steps under 2 s and 150 MB).
//
// The floor under a step's memory is the widgets it must build. The bare
// step is that: the same widgets as plain Qt classes, laid into the same
// panels of the same window, without anything of the exam program's own
// (no element tree, no symbol records, no connections):
//   bare_step_kb     heap per bare step over the template without steps
//   heap_over_bare   heap_kb_per_step / bare_step_kb
//
// --smoke (the suite's run) loads 10 steps once.
#include "shell/StartUp.h"
#include "shell/ZentraLocal.h"
#include "shell/forms/LoadGui.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/GlassesWidget.h"

#include "shell/NoticeLog.h"

#include <platform/DefaultSettingsStore.h>
#include <platform/ExamPlatform.h>
#include <platform/ProgramFolder.h>
#include <platform/RandomSource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using benchfigures::median;

bool smoke = false;
QTemporaryDir* templates = nullptr;

// The sample exam's "Einstellungen" and its acuity step, as written there.
struct SamplePieces {
    QByteArray settings;
    QByteArray acuityStep;
};

QByteArray element(const QByteArray& text, const QByteArray& open, const QByteArray& close, int from) {
    const int start = text.lastIndexOf(open, from);
    const int end = text.indexOf(close, from);
    if (start < 0 || end < 0) return {};
    return text.mid(start, end + close.size() - start);
}

const SamplePieces& samplePieces() {
    static const SamplePieces pieces = [] {
        QFile file(QStringLiteral(EXAM_TEMPLATE));
        SamplePieces found;
        if (!file.open(QIODevice::ReadOnly)) return found;
        const QByteArray text = file.readAll();
        const int settings = text.indexOf("<Einstellungen");
        if (settings >= 0) found.settings = element(text, "<Einstellungen", "</Einstellungen>", settings);
        const int acuity = text.indexOf("Typ=\"SehschaerfeK\"");
        if (acuity >= 0) found.acuityStep = element(text, "<Testschritt", "</Testschritt>", acuity);
        QString step = QString::fromUtf8(found.acuityStep);
        step.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        step.replace(QRegularExpression(QStringLiteral("(<Bildgruppe[^>]*>)(<Bild .*?</Bild>)(<Bild .*?</Bild>)+")),
                     QStringLiteral("\\1\\2"));
        found.acuityStep = step.toUtf8();
        return found;
    }();
    return pieces;
}

QString templateOf(int steps) {
    const QString path = templates->filePath(QStringLiteral("acuity-%1.vax").arg(steps));
    if (QFile::exists(path)) return path;
    QByteArray xml = "<Sequenz>\n" + samplePieces().settings + "\n";
    for (int i = 0; i < steps; ++i) xml += samplePieces().acuityStep + "\n";
    xml += "</Sequenz>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) return {};
    return path;
}

// What one acuity step of the template must build: its panels, each
// panel's chart pages (a single picture, or a group of pictures) and each
// picture's line levels.
struct BarePage {
    int pictures = 1;  // more than one: a group of pictures
    int levels = 0;    // line levels of each of its pictures
};
using BarePanel = std::vector<BarePage>;

std::vector<BarePanel> acuityShape() {
    std::vector<BarePanel> panels;
    QXmlStreamReader xml(samplePieces().acuityStep);
    BarePage* page = nullptr;
    int pictures = 0;  // of the group being read
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isEndElement() && name == QLatin1String("Bildgruppe") && page && page->pictures == 0)
            page->pictures = pictures;  // a sorted group shows every picture it has
        if (!xml.isStartElement()) continue;
        if (name == QLatin1String("SehschaerfeK")) {
            panels.emplace_back();
        } else if (name == QLatin1String("Bildgruppe") && !panels.empty()) {
            const int selection = xml.attributes().value(QLatin1String("Auswahlmenge")).toInt();
            const bool sorted = xml.attributes().value(QLatin1String("Sortiert")).toInt() == 1;
            panels.back().push_back(BarePage{selection == 1 ? 1 : (sorted ? 0 : selection), 0});
            page = &panels.back().back();
            pictures = 0;
        } else if (name == QLatin1String("Bild") && page) {
            ++pictures;
        } else if (name == QLatin1String("Level") && page && pictures == 1) {
            ++page->levels;
        }
    }
    return panels;
}

// The forms' own texts that the bare step gives its widgets too.
struct BareTexts {
    QString distanceSheet;
    QStringList glasses;
};

const BareTexts& bareTexts() {
    static const BareTexts texts = [] {
        BareTexts found;
        DistanceWidget distance(GlobalRanges::Far, true);
        found.distanceSheet = distance.styleSheet();
        GlassesWidget glasses(true);
        for (int i = 0; i < glasses.combo->count(); ++i) found.glasses << glasses.combo->itemText(i);
        return found;
    }();
    return texts;
}

QWidget* barePicture(std::vector<std::unique_ptr<QCheckBox>>& lineBoxes, int levels) {
    auto* picture = new QWidget;
    auto* grid = new QGridLayout(picture);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    picture->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // A picture's line check boxes exist before it is first laid out.
    for (int i = 0; i < levels; ++i) lineBoxes.push_back(std::make_unique<QCheckBox>());
    return picture;
}

QTabWidget* bareTabs() {
    auto* tabs = new QTabWidget;
    tabs->tabBar()->hide();
    tabs->setDocumentMode(true);
    tabs->setContentsMargins(0, 0, 0, 0);
    return tabs;
}

// What a bare step leaves without a parent, as a real step does (the
// holders of its selectors, its distance selector until its step is shown,
// its pictures' first line boxes), is kept here and freed after the window.
struct BareSteps {
    std::vector<std::unique_ptr<QWidget>> loose;
    std::vector<std::unique_ptr<QCheckBox>> lineBoxes;

    void build(ZentraLocal& window, int steps) {
        const std::vector<BarePanel> shape = acuityShape();
        const BareTexts& texts = bareTexts();
        for (int s = 0; s < steps; ++s) {
            auto* step = new QWidget;
            auto* stepLayout = new QHBoxLayout(step);
            new QWidget(step);  // the control bar
            for (const BarePanel& pages : shape) {
                auto* panel = new QWidget(step);
                auto* panelLayout = new QVBoxLayout(panel);
                QTabWidget* tabs = bareTabs();
                panelLayout->addWidget(tabs);
                for (const BarePage& page : pages) {
                    if (page.pictures == 1) {
                        tabs->addTab(barePicture(lineBoxes, page.levels), QStringLiteral("0.5"));
                        continue;
                    }
                    auto* group = new QWidget;
                    auto* groupLayout = new QHBoxLayout(group);
                    QTabWidget* groupTabs = bareTabs();
                    groupLayout->addWidget(groupTabs);
                    for (int p = 0; p < page.pictures; ++p)
                        groupTabs->addTab(barePicture(lineBoxes, page.levels), QStringLiteral("0.8"));
                    auto* groupBox = new QCheckBox;
                    groupLayout->addWidget(groupBox);
                    groupBox->hide();
                    tabs->addTab(group, QStringLiteral("0.8"));
                }
                stepLayout->addWidget(panel);
                auto* result = new QLabel;
                window.ui.qlResultInfo->addWidget(result);
                result->hide();
            }

            auto distance = std::make_unique<QWidget>();
            distance->setObjectName(QStringLiteral("DistanceGuiClass"));
            auto* distanceLayout = new QHBoxLayout(distance.get());
            auto* near = new QPushButton(distance.get());
            near->setObjectName(QStringLiteral("symbol_near"));
            auto* slider = new QSlider(Qt::Horizontal, distance.get());
            slider->setObjectName(QStringLiteral("distance_slider"));
            auto* far = new QPushButton(distance.get());
            far->setObjectName(QStringLiteral("symbol_far"));
            distanceLayout->addWidget(near);
            distanceLayout->addWidget(slider);
            distanceLayout->addWidget(far);
            distance->setStyleSheet(texts.distanceSheet);
            auto* value = new QLabel(QStringLiteral("0.0"));
            window.ui.qhlDistanceLayout->addWidget(value);
            value->hide();
            loose.push_back(std::move(distance));

            auto glasses = std::make_unique<QWidget>();
            new QHBoxLayout(glasses.get());
            auto* combo = new QComboBox(window.ui.qfGlassBox);
            combo->addItems(texts.glasses);
            window.ui.qhlGlasseLayout->addWidget(combo);
            combo->hide();
            loose.push_back(std::move(glasses));

            window.ui.hLTestLayout->addWidget(step);
            step->hide();
        }
    }
};

double heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

struct Cost {
    double seconds = 0;
    double heap = 0;
    double resident = 0;
    double widgets = 0;  // alive with the window shown
};

// One start as the program's main() makes it, up to the main window shown
// and its first events handled; the window is gone again afterwards.
bool openOnce(const QString& path, Cost& cost, const std::function<void(ZentraLocal&)>& addSteps = {}) {
    ::malloc_trim(0);
    const double heapBefore = heapInUse();
    const double residentBefore = residentBytes();
    const auto started = std::chrono::steady_clock::now();

    std::unique_ptr<LoadGui> splash = startup::showSplash();

    auto window = std::make_unique<ZentraLocal>();
    LinkSetup setup;
    setup.port = 1;
    setup.endpoints.passThroughPort = 0;
    setup.startThread = false;
    setup.connectWaitRounds = 0;
    window->setLinkSetup(setup);
    window->splash = splash.get();
    window->init();
    const bool opened = window->openExam(path);
    if (opened && addSteps) addSteps(*window);
    if (opened) {
        startup::showInPlaceOfSplash(*window, splash);
        // What the event loop does first: lay out, polish and paint.
        QApplication::processEvents();
    }

    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cost.heap = heapInUse() - heapBefore;
    cost.resident = residentBytes() - residentBefore;
    cost.widgets = static_cast<double>(QApplication::allWidgets().size());
    splash.reset();
    window->splash = nullptr;
    window.reset();
    QApplication::processEvents();
    return opened;
}

void AcuitySteps(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    if (samplePieces().acuityStep.isEmpty()) {
        state.SkipWithError("the sample exam has no acuity step to copy");
        return;
    }
    const QString empty = templateOf(0);
    const QString full = templateOf(steps);
    if (empty.isEmpty() || full.isEmpty()) {
        state.SkipWithError("cannot write the templates");
        return;
    }
    // Once each before timing: the first opening pays for fonts, styles
    // and translations that every later one finds ready.
    Cost warm;
    if (!openOnce(empty, warm) || !openOnce(full, warm)) {
        state.SkipWithError("the template did not open");
        return;
    }
    std::vector<double> base, seconds, heap, resident, bareSeconds, bareHeap;
    double widgets = 0, bareWidgets = 0;
    for (auto _ : state) {
        Cost bare, loaded, bareBuilt;
        BareSteps bareSteps;
        // Alternated, so that all three meet the process in the same state.
        if (!openOnce(empty, bare) || !openOnce(full, loaded) ||
            !openOnce(empty, bareBuilt, [&](ZentraLocal& window) { bareSteps.build(window, steps); })) {
            state.SkipWithError("the template did not open");
            return;
        }
        bareSeconds.push_back(bareBuilt.seconds - bare.seconds);
        bareHeap.push_back(bareBuilt.heap - bare.heap);
        bareWidgets = (bareBuilt.widgets - bare.widgets) / steps;
        state.SetIterationTime(loaded.seconds);
        base.push_back(bare.seconds);
        seconds.push_back(loaded.seconds - bare.seconds);
        heap.push_back(loaded.heap - bare.heap);
        resident.push_back(loaded.resident - bare.resident);
        widgets = (loaded.widgets - bare.widgets) / steps;
    }
    state.counters["steps"] = steps;
    state.counters["template_kb"] = double(QFileInfo(full).size()) / 1024.0;
    state.counters["bare_ms"] = median(base) * 1e3;
    state.counters["ratio"] = median(base) > 0 ? (median(seconds) + median(base)) / median(base) : 0;
    state.counters["ms_per_step"] = median(seconds) * 1e3 / steps;
    state.counters["heap_kb_per_step"] = median(heap) / 1024.0 / steps;
    state.counters["rss_kb_per_step"] = median(resident) / 1024.0 / steps;
    state.counters["bare_step_ms"] = median(bareSeconds) * 1e3 / steps;
    state.counters["bare_step_kb"] = median(bareHeap) / 1024.0 / steps;
    state.counters["heap_over_bare"] = median(bareHeap) > 0 ? median(heap) / median(bareHeap) : 0;
    // Most of a step's memory is its widgets: how many it builds says where.
    state.counters["widgets_per_step"] = widgets;
    state.counters["bare_widgets"] = bareWidgets;
}

void stepCounts(benchmark::internal::Benchmark* bench) {
    if (smoke) {
        bench->Arg(10)->Iterations(1);
        return;
    }
    bench->Arg(10)->Arg(100)->Arg(1000)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments = benchfigures::withoutSmoke(argc, argv, smoke);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The build's program folder: its Settings.ini and languages, as the
    // program finds them beside itself.
    if (qEnvironmentVariableIsEmpty("MIRELTA_EXAM_FOLDER")) qputenv("MIRELTA_EXAM_FOLDER", EXAM_FOLDER);
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    QTemporaryDir folder;
    templates = &folder;
    // A template that cannot be read must not wait for an operator.
    ApplicationProgramFolder programFolder;
    NativeSettingsStore defaults;
    NoticeLogNotifier notices(folder.filePath(QStringLiteral("notices.log")));
    Rand15 random;
    ExamPlatform platform(programFolder, defaults, notices, random);
    ExamPlatform::install(&platform);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("AcuitySteps", AcuitySteps)
        ->Apply(stepCounts)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return benchfigures::runBenchmarks();
}
