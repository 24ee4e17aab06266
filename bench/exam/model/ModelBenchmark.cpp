// Cost of reading a large template into its element tree next to the bare
// comparisons over the same bytes: a QXmlStreamReader pass that only reads
// the tokens, and a DOM parse with the document's destruction.

#include "model/StructureElement.h"
#include "model/StructureParser.h"
#include "model/TemplateReader.h"
#include "model/TemplateText.h"

#include <QDomDocument>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchRun.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int StepCount = 200;
constexpr int GroupsPerStep = 9;

// About 200 steps of about 100 elements each, shaped like an acuity step.
QByteArray largeTemplate() {
    QString xml;
    QTextStream out(&xml);
    out << "<Sequenz>\n  <Einstellungen Sehhilfe=\"0\">\n";
    for (int r = 1; r <= 3; ++r) out << "    <Einstellung Bereich=\"" << r << "\" Distanz=\"0.67\"/>\n";
    out << "  </Einstellungen>\n";
    for (int s = 0; s < StepCount; ++s) {
        out << "  <Testschritt Typ=\"SehschaerfeK\" Distanz=\"6\" Bereich=\"3\" Sehhilfe=\"0\" Mod=\"0\">\n";
        out << "    <Quoten VLim=\"0.7\">\n";
        for (int q = 0; q < 4; ++q) out << "      <Quote Vis=\"0." << (q + 5) << "\" Quo=\"60\"/>\n";
        out << "    </Quoten>\n    <SehschaerfeK Augenmodus=\"r\">\n      <Bildgruppen Index=\"0\">\n";
        for (int g = 0; g < GroupsPerStep; ++g) {
            out << "        <Bildgruppe Auswahlmenge=\"1\" Sortiert=\"1\" Index=\"0\">\n"
                << "          <Bild Id=\"Landolt_" << s << '_' << g << ".png-info\">\n"
                << "            <Symbols>\n";
            for (int c = 0; c < 5; ++c)
                out << "              <Symbol Pos=\"0|" << c << "\" Typ=\"Landoltring\" Var=\"\" Vis=\"0.63\" Deg=\""
                    << (c * 45) << "\" Kon=\"100\"/>\n";
            out << "            </Symbols>\n            <Levels><Level Vis=\"0.63\"/></Levels>\n"
                << "          </Bild>\n        </Bildgruppe>\n";
        }
        out << "      </Bildgruppen>\n    </SehschaerfeK>\n  </Testschritt>\n";
    }
    out << "</Sequenz>\n";
    out.flush();
    return xml.toUtf8();
}

const QByteArray& templateBytes() {
    static const QByteArray bytes = largeTemplate();
    return bytes;
}

int countElements(const StructureElement* element) {
    int count = 1;
    for (int i = 0; i < element->childCount(); ++i) count += countElements(element->child(i));
    return count;
}

void setCounters(benchmark::State& state) {
    static const int elements = [] {
        const TemplateReader::Result result = TemplateReader::read(templateBytes());
        return result.root ? countElements(result.root.get()) : 0;
    }();
    state.counters["elements"] = elements;
    state.SetBytesProcessed(int64_t(state.iterations()) * templateBytes().size());
}

int streamPass(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    int tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    return reader.hasError() ? -1 : tokens;
}

// The bare comparison of the template read: every token of the same bytes,
// nothing kept.
void BM_StreamPass(benchmark::State& state) {
    const QByteArray& bytes = templateBytes();
    for (auto _ : state) {
        const int tokens = streamPass(bytes);
        benchmark::DoNotOptimize(tokens);
        if (tokens < 0) state.SkipWithError("template not well-formed");
    }
    setCounters(state);
}
BENCHMARK(BM_StreamPass)->Unit(benchmark::kMillisecond);

// A DOM parse and the freeing of its document, as a reader built on the DOM
// pays both.
void BM_DomSetContent(benchmark::State& state) {
    const QByteArray& bytes = templateBytes();
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(bytes));
    }
    setCounters(state);
}
BENCHMARK(BM_DomSetContent)->Unit(benchmark::kMillisecond);

void BM_ModelBuild(benchmark::State& state) {
    QDomDocument document;
    if (!document.setContent(templateBytes())) {
        state.SkipWithError("template not well-formed");
        return;
    }
    for (auto _ : state) {
        StructureParser parser;
        std::unique_ptr<StructureElement> root(parser.parse(document));
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_ModelBuild)->Unit(benchmark::kMillisecond);

void BM_ModelDestroy(benchmark::State& state) {
    QDomDocument document;
    document.setContent(templateBytes());
    StructureParser parser;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StructureElement> root(parser.parse(document));
        state.ResumeTiming();
        root.reset();
    }
    setCounters(state);
}
BENCHMARK(BM_ModelDestroy)->Unit(benchmark::kMillisecond);

void BM_NestingScan(benchmark::State& state) {
    const QString text = TemplateText::decode(templateBytes());
    for (auto _ : state) benchmark::DoNotOptimize(TemplateText::nestsDeeperThan(text, StructureParser::MaxDepth));
    setCounters(state);
}
BENCHMARK(BM_NestingScan)->Unit(benchmark::kMillisecond);

// Bytes to tree and back to nothing: one streaming pass that builds the
// tree, and the tree's destruction.
void BM_TemplateRead(benchmark::State& state) {
    const QByteArray& bytes = templateBytes();
    for (auto _ : state) {
        TemplateReader::Result result = TemplateReader::read(bytes);
        benchmark::DoNotOptimize(result.root.get());
    }
    setCounters(state);
}
BENCHMARK(BM_TemplateRead)->Unit(benchmark::kMillisecond);

using benchfigures::median;

// The template read against its bare stream pass and a DOM parse, all in
// one benchmark so that the ratios come from the same run. Each iteration
// runs each of them a few times in a row: the first run after another kind
// of work finds the heap as that work left it (freed, given back to the
// system) and is not counted; the later ones find it as a program that does
// only this would. The counters are the read's median time over each
// comparison's.
void BM_TemplateReadRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int RunsInRow = 3;
    const QByteArray& bytes = templateBytes();
    std::vector<double> readTimes, streamTimes, domTimes;
    const auto timeRuns = [](std::vector<double>& times, auto&& work) {
        for (int run = 0; run < RunsInRow; ++run) {
            const Clock::time_point start = Clock::now();
            work();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (run > 0) times.push_back(seconds);
        }
    };
    const auto read = [&bytes] {
        TemplateReader::Result result = TemplateReader::read(bytes);
        benchmark::DoNotOptimize(result.root.get());
    };
    const auto stream = [&bytes] { benchmark::DoNotOptimize(streamPass(bytes)); };
    const auto dom = [&bytes] {
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(bytes));
    };
    for (auto _ : state) {
        timeRuns(streamTimes, stream);
        timeRuns(readTimes, read);
        timeRuns(domTimes, dom);
    }
    const double readMedian = median(readTimes);
    const double streamMedian = median(streamTimes);
    const double domMedian = median(domTimes);
    state.counters["read_ms"] = readMedian * 1e3;
    state.counters["stream_ms"] = streamMedian * 1e3;
    state.counters["dom_ms"] = domMedian * 1e3;
    state.counters["read/stream"] = streamMedian > 0 ? readMedian / streamMedian : 0.0;
    state.counters["read/dom"] = domMedian > 0 ? readMedian / domMedian : 0.0;
    if (streamPass(bytes) < 0) state.SkipWithError("template not well-formed");
}
BENCHMARK(BM_TemplateReadRatio)->Unit(benchmark::kMillisecond);

// A hostile template 100,000 levels deep: refused once the reading is past
// the parser's limit (a DOM of it would take minutes).
void BM_DeepTemplateRefused(benchmark::State& state) {
    const int depth = 100000;
    const QByteArray bytes = QByteArray("<Sequenz>") + QByteArray("<Bild>").repeated(depth) +
                             QByteArray("</Bild>").repeated(depth) + QByteArray("</Sequenz>");
    for (auto _ : state) {
        TemplateReader::Result result = TemplateReader::read(bytes);
        benchmark::DoNotOptimize(result.root.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DeepTemplateRefused)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchfigures::benchmarkMain(argc, argv); }
