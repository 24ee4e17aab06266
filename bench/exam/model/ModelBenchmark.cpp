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

#include <memory>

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

// The bare comparison of the template read: every token of the same bytes,
// nothing kept.
void BM_StreamPass(benchmark::State& state) {
    const QByteArray& bytes = templateBytes();
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        int tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
        if (reader.hasError()) state.SkipWithError("template not well-formed");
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

// Bytes to tree and back to nothing: decode, nesting guard, DOM, tree.
void BM_TemplateRead(benchmark::State& state) {
    const QByteArray& bytes = templateBytes();
    for (auto _ : state) {
        TemplateReader::Result result = TemplateReader::read(bytes);
        benchmark::DoNotOptimize(result.root.get());
    }
    setCounters(state);
}
BENCHMARK(BM_TemplateRead)->Unit(benchmark::kMillisecond);

// A hostile template 100,000 levels deep: refused on its text, before any
// DOM is built (a DOM of it would take minutes).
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

BENCHMARK_MAIN();
