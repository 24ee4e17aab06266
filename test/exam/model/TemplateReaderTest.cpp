/*
 * Checks the way from the bytes of a template to an element tree, and the outcome reported when
 * that way ends early. Small inputs go through decoding, the check of the first node, the nesting
 * check and the reading itself; several are also run through the DOM, whose text and error message
 * the reader must match. Further tests cover the size bound with sparse files and a device that
 * misstates its size, and very deep nesting through each entry that takes a template. The final
 * group makes sure that elements with equal values stay independent and that failures carry their
 * outcome.
 */
#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TemplateText.h"

#include <QDomDocument>
#include <QIODevice>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace modeltest;
using Outcome = TemplateReader::Outcome;

namespace {

// Turns an outcome into readable text for failure messages. Leaving out a default lets the
// compiler warn when a new enumerator has no case; the "?" is reached only by a value outside the
// enumeration.
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Loaded: return "Loaded";
    case Outcome::NotOpened: return "NotOpened";
    case Outcome::NotReadable: return "NotReadable";
    case Outcome::NoRoot: return "NoRoot";
    case Outcome::TooDeep: return "TooDeep";
    case Outcome::TooLarge: return "TooLarge";
    }
    return "?";
}

struct SampleCase {
    const char* file;
    Outcome outcome;
    // Null when no tree is expected; the test then requires the root to be empty as well.
    const char* rootTag;
};

std::ostream& operator<<(std::ostream& os, const SampleCase& c) { return os << c.file; }

class SampleTemplates : public ::testing::TestWithParam<SampleCase> {};

// Outcome and tree are checked together, so a failure that still returns a tree is noticed, and so
// is a success without one.
TEST_P(SampleTemplates, ReadAsExpected) {
    const SampleCase& c = GetParam();
    const TemplateReader::Result result = TemplateReader::readFile(templatePath(QString::fromLatin1(c.file)));
    EXPECT_EQ(result.outcome, c.outcome) << outcomeName(result.outcome);
    if (c.rootTag) {
        ASSERT_TRUE(result.root);
        EXPECT_EQ(result.root->tagName(), c.rootTag);
    } else {
        EXPECT_FALSE(result.root);
    }
}

// The failures differ in where reading stops: NotOpened when the file cannot be opened,
// NotReadable when its text is not well-formed, NoRoot when the first node is not a usable element
// and TooDeep when the nesting passes the limit. The last name must not exist in the template
// folder.
INSTANTIATE_TEST_SUITE_P(Files, SampleTemplates,
                         ::testing::Values(SampleCase{"full-exam.vax", Outcome::Loaded, "Sequenz"},
                                           SampleCase{"stored-answers.vax", Outcome::Loaded, "Sequenz"},
                                           SampleCase{"settings-only.vax", Outcome::Loaded, "Sequenz"},
                                           SampleCase{"skipped-elements.vax", Outcome::Loaded, "Sequenz"},
                                           SampleCase{"latin1.vax", Outcome::Loaded, "Sequenz"},
                                           SampleCase{"root-teststep.vax", Outcome::Loaded, "Testschritt"},
                                           SampleCase{"xml-declaration.vax", Outcome::NoRoot, nullptr},
                                           SampleCase{"leading-comment.vax", Outcome::NoRoot, nullptr},
                                           SampleCase{"too-deep.vax", Outcome::TooDeep, nullptr},
                                           SampleCase{"not-well-formed.vax", Outcome::NotReadable, nullptr},
                                           SampleCase{"no-such-template.vax", Outcome::NotOpened, nullptr}));

// The reader's own check of the first node does not depend on what the DOM
// reader keeps of a prolog (Qt 6 changed how it treats the declaration).
struct FirstNodeCase {
    const char* text;
    bool element;
};

std::ostream& operator<<(std::ostream& os, const FirstNodeCase& c) { return os << c.text; }

class FirstNode : public ::testing::TestWithParam<FirstNodeCase> {};

// Blanks and a document type may stand before the first element. Anything else there, be it an
// instruction, a comment or plain characters, gives false, and so does an empty text.
TEST_P(FirstNode, OnlyAnElementMayComeFirst) {
    EXPECT_EQ(TemplateText::startsWithElement(QString::fromUtf8(GetParam().text)), GetParam().element);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FirstNode,
                         ::testing::Values(FirstNodeCase{"<Sequenz/>", true},
                                           FirstNodeCase{" \r\n\t<Sequenz/>", true},
                                           FirstNodeCase{"<!DOCTYPE Sequenz><Sequenz/>", true},
                                           FirstNodeCase{"<?xml version=\"1.0\"?><Sequenz/>", false},
                                           FirstNodeCase{"  <?xml version=\"1.0\"?><Sequenz/>", false},
                                           FirstNodeCase{"<?style x?><Sequenz/>", false},
                                           FirstNodeCase{"<!-- c --><Sequenz/>", false},
                                           FirstNodeCase{"", false},
                                           FirstNodeCase{"Sequenz", false}));
// clang-format on

TEST(TemplateReader, DeclarationIsRefusedWhateverTheDomKeeps) {
    const QByteArray bytes = templateBytes(QStringLiteral("xml-declaration.vax"));
    QDomDocument document;
    // The DOM gets decoded text here and not bytes, so it sees the characters that the reader
    // works on.
    ASSERT_TRUE(document.setContent(TemplateText::decode(bytes)));
    // Pin what this Qt makes of the declaration: when it is kept as a node
    // the parser refuses the document itself; when it is dropped the root
    // would be the first node and only the reader's check refuses it.
    const bool keptAsNode = document.firstChild().isProcessingInstruction();
    StructureParser parser;
    std::unique_ptr<StructureElement> parsed(parser.parse(document));
    // Parser alone: null when the declaration is a node, a tree when Qt dropped it. The
    // expectation follows whichever Qt is in use.
    EXPECT_EQ(parsed == nullptr, keptAsNode);
    // The reader has to give the same answer in both situations, which is what its own check of
    // the text is for.
    EXPECT_EQ(TemplateReader::read(bytes).outcome, Outcome::NoRoot);
}

// ---- encoding ----

TEST(TemplateReader, Latin1BytesAreDecodedAsLatin1) {
    const auto root = loadSample(QStringLiteral("latin1.vax"));
    ASSERT_TRUE(root);
    auto* exam = childAs<ExaminationData>(root.get(), 0);
    ASSERT_TRUE(exam);
    // The umlauts are single bytes in the sample, which do not form valid UTF-8, so the text reads
    // correctly only through the Latin-1 fallback.
    EXPECT_EQ(exam->attributeText(QStringLiteral("Name")), QStringLiteral("Grüße"));
    EXPECT_EQ(exam->attributeText(QStringLiteral("Untersucher")), QStringLiteral("Köln"));
}

TEST(TemplateReader, Utf8IsReadAsUtf8) {
    const auto root = loadSample(QStringLiteral("skipped-elements.vax"));
    ASSERT_TRUE(root);
    auto* exam = findAs<ExaminationData>(root.get(), QStringLiteral("Untersuchung"));
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->attributeText(QStringLiteral("Untersucher")), QStringLiteral("Dr. Müller"));
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

// The choice is made for the text as a whole. In UTF-8 the bytes c3 bc form one "ü", while a lone
// fc is invalid and makes the text Latin-1, where fc is "ü" as well. A sequence cut off at the end
// counts as invalid too, so "ab" followed by c3 is read as three Latin-1 characters. A leading
// byte order mark is removed.
TEST_P(Decoding, Utf8UnlessInvalid) { EXPECT_EQ(TemplateText::decode(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, Decoding,
    ::testing::Values(DecodeCase{"Ascii", QByteArray("<a/>"), QStringLiteral("<a/>")},
                      DecodeCase{"Utf8", QByteArray("M\xc3\xbcller"), QStringLiteral("Müller")},
                      DecodeCase{"Utf8WithMark", QByteArray("\xef\xbb\xbf<a/>"), QStringLiteral("<a/>")},
                      DecodeCase{"Latin1", QByteArray("M\xfcller"), QStringLiteral("Müller")},
                      DecodeCase{"Utf8CutShort", QByteArray("ab\xc3"), QString::fromLatin1("ab\xc3")},
                      DecodeCase{"Empty", QByteArray(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// What the reader makes of the start of a file: the exam program tells an
// unreadable file (message to the operator) from one without a usable root.
struct BytesCase {
    const char* name;
    QByteArray bytes;
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& os, const BytesCase& c) { return os << c.name; }

class ReadingBytes : public ::testing::TestWithParam<BytesCase> {};

// A tree must exist exactly when the outcome is Loaded.
TEST_P(ReadingBytes, OutcomeOfTheFirstBytes) {
    const TemplateReader::Result result = TemplateReader::read(GetParam().bytes);
    EXPECT_EQ(result.outcome, GetParam().outcome) << outcomeName(result.outcome);
    EXPECT_EQ(result.root != nullptr, GetParam().outcome == Outcome::Loaded);
}

// Empty input and blanks alone are not well-formed XML and give NotReadable, while an unregistered
// root is well-formed and gives NoRoot. A byte order mark neither hides the element behind it nor
// a declaration that follows it.
INSTANTIATE_TEST_SUITE_P(
    Starts, ReadingBytes,
    ::testing::Values(BytesCase{"ByteOrderMark", QByteArray("\xef\xbb\xbf<Sequenz/>"), Outcome::Loaded},
                      // A document type is no node before the root: the root stays first.
                      BytesCase{"DocumentType", QByteArray("<!DOCTYPE Sequenz><Sequenz/>"), Outcome::Loaded},
                      BytesCase{"ByteOrderMarkThenDeclaration",
                                QByteArray("\xef\xbb\xbf<?xml version=\"1.0\"?><Sequenz/>"), Outcome::NoRoot},
                      BytesCase{"UnregisteredRoot", QByteArray("<Fremd><Sequenz/></Fremd>"), Outcome::NoRoot},
                      BytesCase{"Empty", QByteArray(), Outcome::NotReadable},
                      // Elements read so far but not yet attached are freed too.
                      BytesCase{"EndsInsideTheTree",
                                QByteArray("<Sequenz><Testschritt><Quoten><Quote/><Quote Vis=\"1\"/>"),
                                Outcome::NotReadable},
                      BytesCase{"BlanksOnly", QByteArray(" \n"), Outcome::NotReadable}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts that must fare as through the DOM, message included. Document
// types: the stream reader takes them anywhere, the DOM reader only one and
// only before the root, and stops at the first it refuses. Texts of fewer
// bytes than the stream reader needs to tell their encoding.
class ThroughTheDom : public ::testing::TestWithParam<BytesCase> {};

// Reads the same bytes twice, by the reader and by QDomDocument, and compares the messages. The
// return value of setContent is not needed: when the text is accepted domMessage stays empty, so
// the reader's error must be empty too.
TEST_P(ThroughTheDom, SameOutcomeAndMessage) {
    const TemplateReader::Result result = TemplateReader::read(GetParam().bytes);
    EXPECT_EQ(result.outcome, GetParam().outcome) << outcomeName(result.outcome);
    QDomDocument document;
    QString domMessage;
    // The second argument switches namespace processing off.
    document.setContent(QString::fromUtf8(GetParam().bytes), false, &domMessage);
    EXPECT_EQ(result.error, domMessage);
}

// The last case holds two errors, a document type inside the root and a tag that is never closed.
// The document type comes first, so the message has to be about that one and not about the
// mismatch.
INSTANTIATE_TEST_SUITE_P(
    DocumentTypes, ThroughTheDom,
    ::testing::Values(
        BytesCase{"OneBeforeTheRoot", QByteArray("<!DOCTYPE Sequenz>\n<Sequenz/>"), Outcome::Loaded},
        BytesCase{"TwoBeforeTheRoot", QByteArray("<!DOCTYPE Sequenz>\n<!DOCTYPE Sequenz><Sequenz/>"),
                  Outcome::NotReadable},
        BytesCase{"InsideTheRoot", QByteArray("<Sequenz><!DOCTYPE Sequenz></Sequenz>"), Outcome::NotReadable},
        BytesCase{"AfterTheRoot", QByteArray("<Sequenz/>\n<!DOCTYPE Sequenz>"), Outcome::NotReadable},
        BytesCase{"BeforeATagMismatch", QByteArray("<Sequenz><Testschritt/><!DOCTYPE Sequenz><Bild></Sequenz>"),
                  Outcome::NotReadable}),
    [](const auto& info) { return std::string(info.param.name); });

// Character data: what the DOM reader keeps as text nodes, and so as the
// text of the elements, the reader keeps too.
struct TextCase {
    const char* name;
    QByteArray bytes;
    // Written as UTF-8 even where the bytes of the case are Latin-1, because the test converts it
    // with fromUtf8.
    const char* rootText;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

class CharacterData : public ::testing::TestWithParam<TextCase> {};

// The literal fixes what the text has to be; the comparison with the DOM then ties it to the older
// path, which would otherwise only show that both agree.
TEST_P(CharacterData, IsTheTextThroughTheDom) {
    const TemplateReader::Result result = TemplateReader::read(GetParam().bytes);
    ASSERT_EQ(result.outcome, Outcome::Loaded) << outcomeName(result.outcome);
    EXPECT_EQ(result.root->text(), QString::fromUtf8(GetParam().rootText));

    QDomDocument document;
    // A single a0 byte is not valid UTF-8. Decoding first turns it into a no-break space for the
    // DOM, just as for the reader.
    ASSERT_TRUE(document.setContent(TemplateText::decode(GetParam().bytes)));
    StructureParser parser;
    const std::unique_ptr<StructureElement> reference(parser.parse(document));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(result.root->text(), reference->text());
}

// A run of nothing but white space is dropped, and that includes the no-break and the ideographic
// space. Inside CDATA it is kept, so two sections join to all their spaces. A run with a letter
// keeps its blanks: "a " and "b" give "a b", while the blank after the step is a run of its own
// and vanishes. The literals are split before the "a" because a hex escape takes in all hex digits
// that follow, and "a" is one.
INSTANTIATE_TEST_SUITE_P(
    Runs, CharacterData,
    ::testing::Values(TextCase{"XmlBlanks", QByteArray("<Sequenz> \n\t<Testschritt/> </Sequenz>"), ""},
                      TextCase{"NoBreakSpaceLatin1", QByteArray("<Sequenz>\xa0 <Testschritt/></Sequenz>"), ""},
                      TextCase{"NoBreakSpaceUtf8", QByteArray("<Sequenz>\xc2\xa0<Testschritt/></Sequenz>"), ""},
                      TextCase{"IdeographicSpace", QByteArray("<Sequenz>\xe3\x80\x80</Sequenz>"), ""},
                      TextCase{"SpacesInCdata", QByteArray("<Sequenz><![CDATA[ \xc2\xa0 ]]><![CDATA[  ]]></Sequenz>"),
                               " \xc2\xa0   "},
                      TextCase{"WordsKeepTheirSpaces",
                               QByteArray("<Sequenz>\xc2\xa0"
                                          "a <Testschritt>b</Testschritt> </Sequenz>"),
                               "\xc2\xa0"
                               "a b"}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds two- and three-byte texts to the suite above; the prefix keeps the names of the two groups
// apart.
INSTANTIATE_TEST_SUITE_P(ShortTexts, ThroughTheDom,
                         ::testing::Values(BytesCase{"EmptyTag", QByteArray("<>"), Outcome::NotReadable},
                                           BytesCase{"EmptyTagAndLine", QByteArray("<>\n"), Outcome::NotReadable},
                                           BytesCase{"OpenAngleAndLine", QByteArray("<\n"), Outcome::NotReadable},
                                           BytesCase{"Cut", QByteArray("<S>"), Outcome::NotReadable}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- size ----

// A sparse file: its size claims gigabytes without using the disk.
TEST(TemplateReader, AFileAboveTheBoundIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SizeCase {
        qint64 size;
        // NotReadable for a file of exactly MaxBytes shows that it passed the size check and was
        // read.
        Outcome outcome;
    };
    // clang-format off
    const SizeCase cases[] = {
        SizeCase{TemplateReader::MaxBytes + 1, Outcome::TooLarge},
        SizeCase{qint64(3) << 30, Outcome::TooLarge},
        SizeCase{TemplateReader::MaxBytes, Outcome::NotReadable},
    };
    // clang-format on
    for (const SizeCase& c : cases) {
        // Each round reuses the same name, and Truncate empties the file before it gets its new
        // size. 3 << 30 is 3221225472, which does not fit a signed 32-bit int: a size narrowed to
        // one would turn negative and slip under the bound.
        QFile file(dir.filePath(QStringLiteral("large.vax")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Growing a file this way fills it with zero bytes, which are no XML.
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        EXPECT_EQ(TemplateReader::readFile(file.fileName()).outcome, c.outcome) << c.size;
    }
    // The bound holds for bytes in memory as well. Blanks alone would give NotReadable, so
    // TooLarge shows that the size is checked before the content.
    EXPECT_EQ(TemplateReader::read(QByteArray(TemplateReader::MaxBytes + 1, ' ')).outcome, Outcome::TooLarge);
}

// A device that holds `bytes` but claims `claimed` as its size, or none
// when sequential: a file that grows while it is read, or a pipe.
class ClaimingDevice : public QIODevice {
public:
    // Opens itself, so a test can pass the object on right after creating it.
    ClaimingDevice(QByteArray bytes, qint64 claimed, bool sequential)
        : bytes_(std::move(bytes)), claimed_(claimed), sequential_(sequential) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return sequential_; }
    // A sequential device has no size; the base class then answers with the bytes available at the
    // moment.
    qint64 size() const override { return sequential_ ? QIODevice::size() : claimed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Hands out what is left, up to maxSize. Once everything has been read n is 0, so memcpy
        // copies nothing and the reader gets no more data.
        const qint64 n = std::min(maxSize, qint64(bytes_.size()) - at_);
        std::memcpy(data, bytes_.constData() + at_, std::size_t(n));
        at_ += n;
        return n;
    }
    // Pure virtual in QIODevice and therefore needed; -1 reports that writing failed.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 claimed_;
    bool sequential_;
    // Moves on only through readData. Seeking does not change it, so the bytes can be taken once,
    // from front to back.
    qint64 at_ = 0;
};

// Whatever a device claims, the bytes come whole up to one past the bound.
TEST(TemplateReader, ABoundedReadTakesTheBytesUpToOnePastTheBound) {
    constexpr qint64 bound = TemplateReader::MaxBytes;
    struct ReadCase {
        const char* name;
        // The bytes really there, against which the claimed size is played off.
        qint64 holds;
        qint64 claims;  // < 0: sequential
        // Works out as the smaller of holds and bound + 1, whatever is claimed: 100 bytes claimed
        // as 10 still give 100, and bound + 5 gives bound + 1. The one byte past the bound is
        // enough for read() to tell a template that is too large from one that just fits.
        qint64 read;
    };
    // clang-format off
    const ReadCase cases[] = {
        ReadCase{"small, as claimed", 100, 100, 100},
        ReadCase{"the bound, as claimed", bound, bound, bound},
        ReadCase{"above the bound, as claimed", bound + 5, bound + 5, bound + 1},
        ReadCase{"empty", 0, 0, 0},
        ReadCase{"more than claimed", 100, 10, 100},
        ReadCase{"above the bound, claiming little", bound + 5, 10, bound + 1},
        ReadCase{"less than claimed", 10, 100, 10},
        ReadCase{"sequential", 100, -1, 100},
        ReadCase{"sequential, above the bound", bound + 5, -1, bound + 1},
    };
    // clang-format on
    for (const ReadCase& c : cases) {
        QByteArray bytes(c.holds, 'x');
        // Marks the end: a tail that is lost, repeated or out of place shows up in the comparison,
        // which a row of equal bytes would hide. The empty case has no last byte to set.
        if (!bytes.isEmpty()) bytes[bytes.size() - 1] = 'y';
        ClaimingDevice device(bytes, c.claims, c.claims < 0);
        const QByteArray read = TemplateReader::readBounded(device);
        EXPECT_EQ(read.size(), c.read) << c.name;
        EXPECT_EQ(read, bytes.left(c.read)) << c.name;
    }
}

// ---- nesting ----

TEST(TemplateReader, HostileNestingIsRefusedBeforeTheDomIsBuilt) {
    // Deep enough that building and freeing a DOM of it would be ruinous.
    const int depth = 200000;
    // Each opened tag is closed again, so the text is well-formed and nothing but its depth can be
    // the ground for refusal.
    const QByteArray bytes = QByteArray("<Sequenz>") + QByteArray("<Bild>").repeated(depth) +
                             QByteArray("</Bild>").repeated(depth) + QByteArray("</Sequenz>");
    const TemplateReader::Result result = TemplateReader::read(bytes);
    EXPECT_EQ(result.outcome, Outcome::TooDeep);
    EXPECT_FALSE(result.root);
}

// A template 100,000 levels deep, through every public way from a
// template's content to a tree. The reader must refuse it on the text: a
// DOM of it takes minutes to build. The parser's entries get the DOM built
// cheaply (from the leaf up) and must refuse it without walking it all.
constexpr int HostileDepth = 100000;

// The root counts as one level, hence HostileDepth - 1 repetitions of the tag.
QByteArray deepTemplateBytes(const char* tag) {
    return QByteArray("<Sequenz>") + (QByteArray("<") + tag + ">").repeated(HostileDepth - 1) +
           (QByteArray("</") + tag + ">").repeated(HostileDepth - 1) + QByteArray("</Sequenz>");
}

// "Sequenz" with a chain of `tag` below it, HostileDepth elements in all.
QDomDocument deepDocument(const QString& tag) {
    QDomDocument document;
    QDomElement below = document.createElement(tag);
    // Each round puts a new element around the chain built so far, so an append touches just two
    // nodes however long the chain is.
    for (int level = 2; level < HostileDepth - 1; ++level) {
        QDomElement element = document.createElement(tag);
        element.appendChild(below);
        below = element;
    }
    QDomElement root = document.createElement(QStringLiteral("Sequenz"));
    root.appendChild(below);
    // The finished chain joins the document last; from then on documentElement() returns the
    // Sequenz on top.
    document.appendChild(root);
    // Returning by value copies only a handle, since QDomDocument objects share their tree.
    return document;
}

struct DeepEntryCase {
    const char* name;
    // True when the entry refused the template: no tree, nothing attached.
    std::function<bool(const char* tag)> refuses;
};

std::ostream& operator<<(std::ostream& os, const DeepEntryCase& c) { return os << c.name; }

// Combine pairs each of the four entries with each of the two tags, which makes eight tests named
// after both parts, such as ReadBild.
class DeepTemplate : public ::testing::TestWithParam<std::tuple<DeepEntryCase, const char*>> {};

TEST_P(DeepTemplate, IsRefusedThroughEveryEntry) {
    const auto& [entry, tag] = GetParam();
    EXPECT_TRUE(entry.refuses(tag));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DeepTemplate,
    ::testing::Combine(::testing::Values(DeepEntryCase{"Read",
                                                       [](const char* tag) {
                                                           const TemplateReader::Result result =
                                                               TemplateReader::read(deepTemplateBytes(tag));
                                                           // The outcome is part of the answer: a template
                                                           // refused for another reason, such as being
                                                           // unreadable, does not count.
                                                           return result.outcome == Outcome::TooDeep && !result.root;
                                                       }},
                                         DeepEntryCase{"ReadFile",
                                                       [](const char* tag) {
                                                           // Declared before the file, so it is destroyed after
                                                           // it; the folder is removed with everything in it at
                                                           // that point.
                                                           QTemporaryDir dir;
                                                           QFile file(dir.filePath(QStringLiteral("deep.vax")));
                                                           // A file that cannot be set up returns false and
                                                           // fails the test, so it cannot pass for a refusal.
                                                           if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
                                                               file.write(deepTemplateBytes(tag)) < 0)
                                                               return false;
                                                           // Writes the buffered rest to disk. Read before
                                                           // that, the template could end inside its tree and
                                                           // give NotReadable.
                                                           file.close();
                                                           const TemplateReader::Result result =
                                                               TemplateReader::readFile(file.fileName());
                                                           return result.outcome == Outcome::TooDeep && !result.root;
                                                       }},
                                         DeepEntryCase{"Parse",
                                                       [](const char* tag) {
                                                           const QDomDocument document =
                                                               deepDocument(QString::fromLatin1(tag));
                                                           StructureParser parser;
                                                           const std::unique_ptr<StructureElement> root(
                                                               parser.parse(document));
                                                           // parse has no outcome to report, so a null tree is
                                                           // all there is to see of the refusal.
                                                           return root == nullptr;
                                                       }},
                                         DeepEntryCase{"BuildElement",
                                                       [](const char* tag) {
                                                           const QDomDocument document =
                                                               deepDocument(QString::fromLatin1(tag));
                                                           StructureParser parser;
                                                           SequenceData parent;
                                                           parser.buildElement(document.documentElement(), &parent);
                                                           // parent starts without children, so 0 means that
                                                           // not even the upper levels were attached before the
                                                           // depth was noticed.
                                                           return parent.childCount() == 0;
                                                       }}),
                       // Registered elements all the way, and an unregistered chain whose
                       // elements are left out but still count.
                       ::testing::Values("Bild", "Fremd")),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param); });

TEST(TemplateReader, NestingIsMeasuredInElements) {
    // The limit itself is still allowed: 64 nested elements are not deeper than 64, and one more
    // around them makes 65. The tags here are not registered ones, since the check works on the
    // text alone.
    const QString sixtyFour = QStringLiteral("<a>").repeated(64) + QStringLiteral("</a>").repeated(64);
    EXPECT_FALSE(TemplateText::nestsDeeperThan(sixtyFour, 64));
    EXPECT_TRUE(TemplateText::nestsDeeperThan(QStringLiteral("<b>") + sixtyFour + QStringLiteral("</b>"), 64));
    // Siblings do not add up.
    EXPECT_FALSE(TemplateText::nestsDeeperThan(
        QStringLiteral("<r>") + QStringLiteral("<a/>").repeated(500) + QStringLiteral("</r>"), 64));
}

// Equal values in a template may come to share their text; each element
// must still read its own and keep it when another one is written.
TEST(TemplateReader, EqualValuesStayTheValuesOfTheirOwnElements) {
    // More distinct values than any sharing keeps, each of them twice, and
    // names too long to be shared.
    constexpr int Distinct = 600;
    QString xml = QStringLiteral("<Sequenz><Symbols>");
    // Two rounds write the same 600 symbols, so symbol i and symbol i + 600 hold equal values.
    for (int round = 0; round < 2; ++round) {
        // arg() fills both places of %1 with the number padded to three digits: 7 gives Vis
        // "0.007" and a Var ending in "-007".
        for (int i = 0; i < Distinct; ++i)
            xml += QStringLiteral(
                       "<Symbol Vis=\"0.%1\" Typ=\"Landoltring\" "
                       "Var=\"Variante-mit-einem-langen-Namen-%1\" Deg=\"\"/>")
                       .arg(i, 3, 10, QLatin1Char('0'));
    }
    xml += QStringLiteral("</Symbols></Sequenz>");
    TemplateReader::Result result = TemplateReader::read(xml.toUtf8());
    ASSERT_EQ(result.outcome, Outcome::Loaded);
    StructureElement* symbols = result.root->child(0);
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->childCount(), 2 * Distinct);

    auto* first = childAs<SymbolData>(symbols, 0);
    // Child 600 is the first symbol of the second round and thus the double of child 0.
    auto* twin = childAs<SymbolData>(symbols, Distinct);
    ASSERT_TRUE(first && twin);
    // If both elements shared one text that was changed in place, the twin would now read 0.5 and
    // 90 and not its own 0.000 and empty Deg.
    first->setVis(0.5);
    first->setDeg(90);
    EXPECT_EQ(twin->vis(), 0.0);
    EXPECT_EQ(twin->attributeText(QStringLiteral("Vis")), "0.000");
    // An empty text reads as 0.
    EXPECT_EQ(twin->deg(), 0);

    // Leaves out child 0, which was written above, and its twin, which has been checked. The
    // others must still hold their original values.
    for (int n = 1; n < 2 * Distinct; ++n) {
        if (n == Distinct) continue;
        const StructureElement* symbol = symbols->child(n);
        // The remainder maps the second round onto the first: child 607 carries the number 007
        // again.
        const QString number = QStringLiteral("%1").arg(n % Distinct, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(symbol->attributeText(QStringLiteral("Vis")), QStringLiteral("0.") + number) << n;
        EXPECT_EQ(symbol->attributeText(QStringLiteral("Typ")), "Landoltring") << n;
        EXPECT_EQ(symbol->attributeText(QStringLiteral("Var")),
                  QStringLiteral("Variante-mit-einem-langen-Namen-") + number)
            << n;
        EXPECT_EQ(symbol->attributeText(QStringLiteral("Deg")), "") << n;
    }
}

TEST(TemplateReader, NotWellFormedReportsTheReadersMessage) {
    const TemplateReader::Result result = TemplateReader::read(templateBytes(QStringLiteral("not-well-formed.vax")));
    EXPECT_EQ(result.outcome, Outcome::NotReadable);
    // The wording comes from the XML reader and may differ between Qt releases, so only its
    // presence is checked.
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(TemplateReader, UnreadableFileIsNotOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder cannot be read as a file.
    EXPECT_EQ(TemplateReader::readFile(dir.path()).outcome, Outcome::NotOpened);
}

}  // namespace
