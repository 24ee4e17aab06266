#include "model/TemplateReader.h"

#include "model/DataElementBuilder.h"
#include "model/SharedTexts.h"
#include "model/StructureElement.h"
#include "model/StructureParser.h"
#include "model/TemplateText.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

// As the DOM reader trims a run of character data: every space of Unicode.
bool onlySpaces(QStringView text) {
    for (QChar c : text) {
        if (!c.isSpace()) return false;
    }
    return true;
}

// Reads the text in one pass and builds the tree as the tokens come: a
// DOM of the whole template first would cost several times the reading
// itself, and freeing it as much again.
class TreeReader {
public:
    explicit TreeReader(const QByteArray& bytes);
    ~TreeReader();

    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

    TemplateReader::Result read();

private:
    void startElement(QXmlStreamReader& reader);
    void endElement();
    void dropPending();
    DataElementBuilder* builderOf(QStringView name);

    // An element of the tree that has not ended yet, where in the gathered
    // character data its own begins, and where its children begin among the
    // pending ones.
    struct Open {
        StructureElement* element;
        qsizetype textStart;
        std::size_t childStart;
    };

    // The template's text, decoded once it is needed.
    const QString& text();

    const QByteArray& bytes;
    QString decoded;
    bool isDecoded = false;
    // Valid UTF-8: the stream reader can take the bytes as they are.
    const bool utf8;
    // The root must be the very first node; otherwise nothing is built.
    bool rootFirst = false;
    std::unique_ptr<StructureElement> root;
    QVarLengthArray<Open, StructureParser::MaxDepth> open;
    // Elements below the root whose parent has not ended yet, owned here
    // until it takes them all at once.
    std::vector<StructureElement*> pending;
    SharedTexts values;
    // The tags met so far with their builders: a template repeats a handful
    // of them thousands of times, each looked up once.
    QVarLengthArray<std::pair<QString, DataElementBuilder*>, 16> tags;
    // The character data of the open elements, in document order.
    QString characters;
    int depth = 0;
    // Depth of the unregistered element whose subtree is being left out;
    // 0 while none is.
    int skippedAt = 0;
    // False once the tree can no longer come to be (no usable root, or too
    // deep), while the rest is still read for its well-formedness.
    bool building = true;
    bool deeperThanLimit = false;
    bool elementSeen = false;
    bool dtdSeen = false;
};

TreeReader::TreeReader(const QByteArray& bytes) : bytes(bytes), utf8(bytes.isValidUtf8()) {
    if (!utf8) {
        rootFirst = TemplateText::startsWithElement(text());
        return;
    }
    // Only the text up to the first tag's opening decides; cut after whole
    // characters, so that the start decodes as the whole would.
    const qsizetype tag = bytes.indexOf('<');
    if (tag < 0) return;
    qsizetype end = qMin(tag + 5, bytes.size());
    while (end < bytes.size() && (static_cast<uchar>(bytes.at(end)) & 0xC0) == 0x80) ++end;
    rootFirst = TemplateText::startsWithElement(TemplateText::decode(bytes.left(end)));
}

TreeReader::~TreeReader() { dropPending(); }

void TreeReader::dropPending() {
    for (StructureElement* element : pending) delete element;
    pending.clear();
}

// The builders are stateless: one registry serves every read.
const StructureParser& registry() {
    static const StructureParser parser;
    return parser;
}

const QString& TreeReader::text() {
    if (!isDecoded) {
        decoded = TemplateText::decode(bytes);
        isDecoded = true;
    }
    return decoded;
}

TemplateReader::Result TreeReader::read() {
    TemplateReader::Result result;
    building = rootFirst;
    // The bytes themselves only where the reader cannot take them otherwise
    // than their decoded text: valid UTF-8 that starts with its root tag,
    // so that no declaration names another encoding and no zero byte
    // suggests UTF-16, and at least the four bytes the reader looks at to
    // tell the encoding (before them it takes the end for a cut).
    const bool fromBytes = utf8 && rootFirst && bytes.size() >= 4 && !bytes.left(4).contains('\0');
    const std::unique_ptr<QXmlStreamReader> stream(fromBytes ? new QXmlStreamReader(bytes)
                                                             : new QXmlStreamReader(text()));
    QXmlStreamReader& reader = *stream;
    // As the DOM reader is used: names as written, prefixes and all.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            elementSeen = true;
            if (++depth > StructureParser::MaxDepth && !deeperThanLimit) {
                // The nesting counts as the text's own scan finds it, which
                // ends at a namespace error this pass does not see.
                if (TemplateText::nestsDeeperThan(text(), StructureParser::MaxDepth)) {
                    result.outcome = TemplateReader::Outcome::TooDeep;
                    return result;
                }
                deeperThanLimit = true;
                building = false;
                root.reset();
                open.clear();
                dropPending();
            }
            if (building) startElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            if (building) endElement();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Blank runs are no text nodes of the DOM either: neither XML's
            // blanks nor a run of other spaces (a no-break space), unless
            // they stand in a CDATA section.
            if (building && !open.isEmpty() && !reader.isWhitespace() &&
                (reader.isCDATA() || !onlySpaces(reader.text())))
                characters += reader.text();
            break;
        case QXmlStreamReader::DTD:
            // The stream reader takes a document type anywhere and any
            // number of times; the DOM reader only one, before the root,
            // and stops at the first it refuses.
            if (elementSeen || dtdSeen) {
                if (TemplateText::nestsDeeperThan(text(), StructureParser::MaxDepth)) {
                    result.outcome = TemplateReader::Outcome::TooDeep;
                    return result;
                }
                result.outcome = TemplateReader::Outcome::NotReadable;
                result.error = elementSeen
                                   ? QCoreApplication::translate("QDomParser", "Unexpected token")
                                   : QCoreApplication::translate("QDomParser", "Multiple DTD sections are not allowed");
                return result;
            }
            dtdSeen = true;
            break;
        default: break;
        }
    }
    if (reader.hasError()) {
        result.outcome = TemplateReader::Outcome::NotReadable;
        result.error = reader.errorString();
        return result;
    }
    if (!root || !rootFirst || deeperThanLimit) {
        result.outcome = TemplateReader::Outcome::NoRoot;
        return result;
    }
    result.outcome = TemplateReader::Outcome::Loaded;
    result.root = std::move(root);
    return result;
}

void TreeReader::startElement(QXmlStreamReader& reader) {
    if (skippedAt) return;
    DataElementBuilder* builder = builderOf(reader.qualifiedName());
    StructureElement* created = builder ? builder->create() : nullptr;
    if (!created) {
        if (!root) {
            // An unregistered root leaves no tree to build.
            building = false;
            return;
        }
        skippedAt = depth;
        return;
    }
    created->readAttributes(reader.attributes(), &values);
    if (root)
        pending.push_back(created);
    else
        root.reset(created);
    open.append({created, characters.size(), pending.size()});
}

DataElementBuilder* TreeReader::builderOf(QStringView name) {
    for (const auto& [tag, builder] : tags) {
        if (tag.size() == name.size() && tag == name) return builder;
    }
    const QString tag = name.toString();
    DataElementBuilder* builder = registry().builderFor(tag);
    // Bounded, so that a template of ever new tags costs no more to look up.
    if (tags.size() < 64) tags.append({tag, builder});
    return builder;
}

void TreeReader::endElement() {
    if (skippedAt) {
        if (skippedAt == depth) skippedAt = 0;
        return;
    }
    if (open.isEmpty()) return;
    const Open& ended = open.back();
    ended.element->addChildren(pending.data() + ended.childStart, qsizetype(pending.size() - ended.childStart));
    pending.resize(ended.childStart);
    ended.element->setText(characters.mid(ended.textStart));
    open.removeLast();
    if (open.isEmpty()) characters.clear();
}

}  // namespace

TemplateReader::Result TemplateReader::read(const QByteArray& bytes) {
    if (bytes.size() > MaxBytes) {
        Result result;
        result.outcome = Outcome::TooLarge;
        return result;
    }
    return TreeReader(bytes).read();
}

QByteArray TemplateReader::readBounded(QIODevice& device) {
    constexpr qint64 limit = MaxBytes + 1;
    const qint64 claimed = device.isSequential() ? 0 : std::max<qint64>(0, device.size() - device.pos());
    QByteArray bytes = device.read(std::min(claimed + 1, limit));
    // The byte past the claimed size came: the device holds more than it
    // said, so the rest is read up to the bound.
    if (bytes.size() > claimed && bytes.size() < limit) bytes += device.read(limit - bytes.size());
    return bytes;
}

TemplateReader::Result TemplateReader::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.outcome = Outcome::NotOpened;
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = readBounded(file);
    if (bytes.size() > MaxBytes) {
        Result result;
        result.outcome = Outcome::TooLarge;
        return result;
    }
    return read(bytes);
}
