#include "ModelTestSupport.h"

#include "SequenceElements.h"

#include <QDomDocument>
#include <QTemporaryDir>

using namespace modeltest;
using Outcome = TemplateReader::Outcome;

namespace {

const char *outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Loaded: return "Loaded";
    case Outcome::NotOpened: return "NotOpened";
    case Outcome::NotReadable: return "NotReadable";
    case Outcome::NoRoot: return "NoRoot";
    }
    return "?";
}

struct SampleCase
{
    const char *file;
    Outcome outcome;
    const char *rootTag;
};

std::ostream &operator<<(std::ostream &os, const SampleCase &c)
{
    return os << c.file;
}

class SampleTemplates : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleTemplates, ReadAsExpected)
{
    const SampleCase &c = GetParam();
    const TemplateReader::Result result = TemplateReader::readFile(templatePath(QString::fromLatin1(c.file)));
    EXPECT_EQ(result.outcome, c.outcome) << outcomeName(result.outcome);
    if (c.rootTag) {
        ASSERT_TRUE(result.root);
        EXPECT_EQ(result.root->tagName(), c.rootTag);
    } else {
        EXPECT_FALSE(result.root);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SampleTemplates, ::testing::Values(
    SampleCase{"full-exam.vax", Outcome::Loaded, "Sequenz"},
    SampleCase{"stored-answers.vax", Outcome::Loaded, "Sequenz"},
    SampleCase{"settings-only.vax", Outcome::Loaded, "Sequenz"},
    SampleCase{"skipped-elements.vax", Outcome::Loaded, "Sequenz"},
    SampleCase{"latin1.vax", Outcome::Loaded, "Sequenz"},
    SampleCase{"root-teststep.vax", Outcome::Loaded, "Testschritt"},
    SampleCase{"xml-declaration.vax", Outcome::NoRoot, nullptr},
    SampleCase{"leading-comment.vax", Outcome::NoRoot, nullptr},
    SampleCase{"too-deep.vax", Outcome::NoRoot, nullptr},
    SampleCase{"not-well-formed.vax", Outcome::NotReadable, nullptr},
    SampleCase{"no-such-template.vax", Outcome::NotOpened, nullptr}));

// The reader's own check of the first node does not depend on what the DOM
// reader keeps of a prolog (Qt 6 changed how it treats the declaration).
struct FirstNodeCase
{
    const char *text;
    bool element;
};

std::ostream &operator<<(std::ostream &os, const FirstNodeCase &c)
{
    return os << c.text;
}

class FirstNode : public ::testing::TestWithParam<FirstNodeCase> {};

TEST_P(FirstNode, OnlyAnElementMayComeFirst)
{
    EXPECT_EQ(TemplateReader::startsWithElement(QString::fromUtf8(GetParam().text)), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Texts, FirstNode, ::testing::Values(
    FirstNodeCase{"<Sequenz/>", true},
    FirstNodeCase{" \r\n\t<Sequenz/>", true},
    FirstNodeCase{"<!DOCTYPE Sequenz><Sequenz/>", true},
    FirstNodeCase{"<?xml version=\"1.0\"?><Sequenz/>", false},
    FirstNodeCase{"  <?xml version=\"1.0\"?><Sequenz/>", false},
    FirstNodeCase{"<?style x?><Sequenz/>", false},
    FirstNodeCase{"<!-- c --><Sequenz/>", false},
    FirstNodeCase{"", false},
    FirstNodeCase{"Sequenz", false}));

TEST(TemplateReader, DeclarationIsRefusedWhateverTheDomKeeps)
{
    const QByteArray bytes = templateBytes(QStringLiteral("xml-declaration.vax"));
    QDomDocument document;
    ASSERT_TRUE(TemplateReader::setContent(document, bytes));
    // Pin what this Qt makes of the declaration: when it is kept as a node
    // the parser refuses the document itself; when it is dropped the root
    // would be the first node and only the reader's check refuses it.
    const bool keptAsNode = document.firstChild().isProcessingInstruction();
    StructureParser parser;
    std::unique_ptr<StructureElement> parsed(parser.parse(document));
    EXPECT_EQ(parsed == nullptr, keptAsNode);
    EXPECT_EQ(TemplateReader::read(bytes).outcome, Outcome::NoRoot);
}

// ---- encoding ----

TEST(TemplateReader, Latin1BytesAreDecodedAsLatin1)
{
    const auto root = loadSample(QStringLiteral("latin1.vax"));
    ASSERT_TRUE(root);
    auto *exam = childAs<ExaminationData>(root.get(), 0);
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->attributeText(QStringLiteral("Name")), QStringLiteral("Grüße"));
    EXPECT_EQ(exam->attributeText(QStringLiteral("Untersucher")), QStringLiteral("Köln"));
}

TEST(TemplateReader, Utf8IsReadAsUtf8)
{
    const auto root = loadSample(QStringLiteral("skipped-elements.vax"));
    ASSERT_TRUE(root);
    auto *exam = findAs<ExaminationData>(root.get(), QStringLiteral("Untersuchung"));
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->attributeText(QStringLiteral("Untersucher")), QStringLiteral("Dr. Müller"));
}

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString text;
};

std::ostream &operator<<(std::ostream &os, const DecodeCase &c)
{
    return os << c.name;
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, Utf8UnlessInvalid)
{
    EXPECT_EQ(TemplateReader::decode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Decoding, ::testing::Values(
    DecodeCase{"Ascii", QByteArray("<a/>"), QStringLiteral("<a/>")},
    DecodeCase{"Utf8", QByteArray("M\xc3\xbcller"), QStringLiteral("Müller")},
    DecodeCase{"Utf8WithMark", QByteArray("\xef\xbb\xbf<a/>"), QStringLiteral("<a/>")},
    DecodeCase{"Latin1", QByteArray("M\xfcller"), QStringLiteral("Müller")},
    DecodeCase{"Utf8CutShort", QByteArray("ab\xc3"), QString::fromLatin1("ab\xc3")},
    DecodeCase{"Empty", QByteArray(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// What the reader makes of the start of a file: the exam program tells an
// unreadable file (message to the operator) from one without a usable root.
struct BytesCase
{
    const char *name;
    QByteArray bytes;
    Outcome outcome;
};

std::ostream &operator<<(std::ostream &os, const BytesCase &c)
{
    return os << c.name;
}

class ReadingBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ReadingBytes, OutcomeOfTheFirstBytes)
{
    const TemplateReader::Result result = TemplateReader::read(GetParam().bytes);
    EXPECT_EQ(result.outcome, GetParam().outcome) << outcomeName(result.outcome);
    EXPECT_EQ(result.root != nullptr, GetParam().outcome == Outcome::Loaded);
}

INSTANTIATE_TEST_SUITE_P(Starts, ReadingBytes, ::testing::Values(
    BytesCase{"ByteOrderMark", QByteArray("\xef\xbb\xbf<Sequenz/>"), Outcome::Loaded},
    // A document type is no node before the root: the root stays first.
    BytesCase{"DocumentType", QByteArray("<!DOCTYPE Sequenz><Sequenz/>"), Outcome::Loaded},
    BytesCase{"ByteOrderMarkThenDeclaration", QByteArray("\xef\xbb\xbf<?xml version=\"1.0\"?><Sequenz/>"), Outcome::NoRoot},
    BytesCase{"UnregisteredRoot", QByteArray("<Fremd><Sequenz/></Fremd>"), Outcome::NoRoot},
    BytesCase{"Empty", QByteArray(), Outcome::NotReadable},
    BytesCase{"BlanksOnly", QByteArray(" \n"), Outcome::NotReadable}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- nesting ----

TEST(TemplateReader, HostileNestingIsRefusedBeforeTheDomIsBuilt)
{
    // Deep enough that building and freeing a DOM of it would be ruinous.
    const int depth = 200000;
    const QByteArray bytes = QByteArray("<Sequenz>") + QByteArray("<Bild>").repeated(depth)
                             + QByteArray("</Bild>").repeated(depth) + QByteArray("</Sequenz>");
    const TemplateReader::Result result = TemplateReader::read(bytes);
    EXPECT_EQ(result.outcome, Outcome::NoRoot);
    EXPECT_FALSE(result.root);
}

TEST(TemplateReader, NestingIsMeasuredInElements)
{
    const QString sixtyFour = QStringLiteral("<a>").repeated(64) + QStringLiteral("</a>").repeated(64);
    EXPECT_FALSE(TemplateReader::nestsDeeperThan(sixtyFour, 64));
    EXPECT_TRUE(TemplateReader::nestsDeeperThan(QStringLiteral("<b>") + sixtyFour + QStringLiteral("</b>"), 64));
    // Siblings do not add up.
    EXPECT_FALSE(TemplateReader::nestsDeeperThan(QStringLiteral("<r>") + QStringLiteral("<a/>").repeated(500) + QStringLiteral("</r>"), 64));
}

TEST(TemplateReader, NotWellFormedReportsTheReadersMessage)
{
    const TemplateReader::Result result = TemplateReader::read(templateBytes(QStringLiteral("not-well-formed.vax")));
    EXPECT_EQ(result.outcome, Outcome::NotReadable);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(TemplateReader, UnreadableFileIsNotOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder cannot be read as a file.
    EXPECT_EQ(TemplateReader::readFile(dir.path()).outcome, Outcome::NotOpened);
}

} // namespace
